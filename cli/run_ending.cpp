#include "cli/run_ending.hpp"

#include <cerrno>
#include <cstdlib>
#include <string>

#include "cli/failure_report.hpp"
#include "cli/interrupt.hpp"
#include "cli/io_error.hpp"

namespace Main {

namespace {

[[noreturn]] void orderlyExit(OutputStream& out, int status) {
  flushStdHandles(out);
  std::exit(status);
}

[[noreturn]] void exitByInterrupt(OutputStream& out) {
  flushStdHandles(out);
  raiseInterruptSignal();
}

bool isBrokenPipe(const IOError& e, const OutputStream& out) {
  return e.ioe_type == IOErrorType::ResourceVanished && e.ioe_errno == EPIPE && e.ioe_handle == out.fd();
}

}  // namespace

void flushStdHandles(OutputStream& out) noexcept {
  try {
    out.flush();
  } catch (...) {
    // A flush at the end of a run reports nothing.
  }
}

void normalEnd(OutputStream& out, std::string_view programName) noexcept {
  try {
    out.flush();
  } catch (...) {
    topHandler(std::current_exception(), out, programName);
  }
  orderlyExit(out, 0);
}

void topHandler(const std::exception_ptr& failure, OutputStream& out, std::string_view programName) noexcept {
  flushStdHandles(out);
  try {
    std::rethrow_exception(failure);
  } catch (const UserInterrupt&) {
    exitByInterrupt(out);
  } catch (const IOError& e) {
    if (isBrokenPipe(e, out)) orderlyExit(out, 0);
  } catch (...) {
    // Every other failure has its line.
  }
  flushStdHandles(out);
  std::string message;
  try {
    message = failureMessage(failure);
  } catch (...) {
    // No memory even for the message: the line goes out without it.
  }
  writeFailureLine(programName, message);
  orderlyExit(out, 1);
}

}  // namespace Main
