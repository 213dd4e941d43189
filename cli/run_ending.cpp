/*
 * Ends the process in one of several ways, each after trying to send the buffered output. A
 * failure is first classified, then leads to death by SIGINT, a silent exit with status 0, or a
 * failure line and status 1. A normal end joins the same path when its last flush fails.
 */
#include "cli/run_ending.hpp"

#include <cerrno>
#include <cstdlib>
#include <utility>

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

// The descriptor is compared too, so a broken pipe on another stream still gets its failure line.
bool isBrokenPipe(const IOError& e, const OutputStream& out) {
  return e.ioe_type == IOErrorType::ResourceVanished && e.ioe_errno == EPIPE && e.ioe_handle == out.fd();
}

enum class Ending { Interrupt, Silent, FailureLine };

// Decided inside the handlers, acted on outside them: a process that exits
// from a handler still holds the failure it caught.
Ending endingOf(const std::exception_ptr& failure, const OutputStream& out) noexcept {
  try {
    std::rethrow_exception(failure);
  } catch (const UserInterrupt&) {
    return Ending::Interrupt;
  } catch (const IOError& e) {
    // Any other IOError leaves the handler and reaches the FailureLine return.
    if (isBrokenPipe(e, out)) return Ending::Silent;
  } catch (...) {
    // Every other failure has its line.
  }
  return Ending::FailureLine;
}

}  // namespace

void flushStdHandles(OutputStream& out) noexcept { out.sendPending(); }

void normalEnd(OutputStream& out, std::string_view programName) noexcept {
  std::exception_ptr failure;
  try {
    out.flush();
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) topHandler(std::move(failure), out, programName);
  orderlyExit(out, 0);
}

void topHandler(std::exception_ptr failure, OutputStream& out, std::string_view programName) noexcept {
  flushStdHandles(out);
  switch (endingOf(failure, out)) {
    case Ending::Interrupt:
      // std::exit does not unwind this frame, so the failure is released by hand first.
      failure = nullptr;
      exitByInterrupt(out);
    case Ending::Silent:
      failure = nullptr;
      orderlyExit(out, 0);
    case Ending::FailureLine:
      break;
  }
  // The message may point into the failure, so the failure travels along as the holder that keeps
  // the text alive.
  const std::string_view message = failureMessage(failure);
  endWithFailureLine(out, programName, message, std::move(failure));
}

void endWithFailureLine(OutputStream& out, std::string_view programName, std::string_view message,
                        std::exception_ptr holder) noexcept {
  flushStdHandles(out);
  writeFailureLine(programName, message);
  // Released only now, after the line that may read from it has been written.
  holder = nullptr;
  orderlyExit(out, 1);
}

}  // namespace Main
