#pragma once

#include <exception>
#include <string>
#include <string_view>

namespace Main {

// The message of a failure that left the main action.
std::string failureMessage(const std::exception_ptr& failure);

// The program name, ": ", the message and a newline, byte for byte.
std::string failureLine(std::string_view programName, std::string_view message);

// Sends the failure line to standard error, which holds no buffer. A line
// that cannot be written is lost without a further report.
void writeFailureLine(std::string_view programName, std::string_view message) noexcept;

}  // namespace Main
