#pragma once

#include <unistd.h>

#include <exception>
#include <string_view>

namespace Main {

// The messages of the endings that the machine, not the arguments, brings.
inline constexpr std::string_view outOfMemory = "out of memory";
inline constexpr std::string_view stackOverflow = "stack overflow";

// The message of a failure that left the main action. The text lives in the
// failure itself or is static, so that naming it needs no memory; it stays
// valid while `failure` holds the failure.
std::string_view failureMessage(const std::exception_ptr& failure) noexcept;

// Sends the program name, ": ", the message and a newline, byte for byte, to
// fd (standard error, which holds no buffer), in one system call unless the
// descriptor takes only part. It allocates nothing and is async-signal-safe,
// so the line goes out when memory or stack has run out. A line that cannot
// be written is lost without a further report.
void writeFailureLine(std::string_view programName, std::string_view message, int fd = STDERR_FILENO) noexcept;

}  // namespace Main
