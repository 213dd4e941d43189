#pragma once

#include <exception>
#include <string_view>

#include "cli/output_stream.hpp"

namespace Main {

// Sends what standard output holds; a failure is discarded. Standard error
// holds no buffer, so there is nothing of it to send. Allocates nothing.
void flushStdHandles(OutputStream& out) noexcept;

// The main action has returned: flush standard output and exit with status
// 0. A report that could not be sent is no success, so a failure of that
// flush is reported as one of the main action's would be, a reader that has
// gone excepted.
[[noreturn]] void normalEnd(OutputStream& out, std::string_view programName) noexcept;

// Ends the run after the failure that left the main action: by SIGINT for
// an interrupt, silently with status 0 for a broken pipe on `out`, otherwise
// with the failure line on standard error and status 1. Standard output is
// flushed first in every case. The failure is let go before the process
// ends, so that nothing of it is left behind.
[[noreturn]] void topHandler(std::exception_ptr failure, OutputStream& out, std::string_view programName) noexcept;

// Ends the run as topHandler ends it for a failure with this message: for
// the places that cannot throw one. `holder` is whatever keeps the message's
// text alive, let go once the line is written.
[[noreturn]] void endWithFailureLine(OutputStream& out, std::string_view programName, std::string_view message,
                                     std::exception_ptr holder = nullptr) noexcept;

}  // namespace Main
