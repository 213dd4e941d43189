/*
 * Finds the message inside a caught failure and sends the finished line straight to a descriptor,
 * past any stream buffer.
 */
#include "cli/failure_report.hpp"

#include <sys/uio.h>

#include <new>

#include "cli/io_error.hpp"
#include "cli/send_bytes.hpp"
#include "numbers/error_call.hpp"

namespace Main {

std::string_view failureMessage(const std::exception_ptr& failure) noexcept {
  try {
    // An exception_ptr shows its type only when rethrown. bad_alloc is caught before
    // std::exception, its base, or its own what() would be reported instead.
    std::rethrow_exception(failure);
  } catch (const Numbers::ErrorCall& e) {
    return e.message();
  } catch (const std::bad_alloc&) {
    return outOfMemory;
  } catch (const std::exception& e) {
    return e.what();  // an IOError's is its message
  } catch (...) {
    return "unknown failure";
  }
}

void writeFailureLine(std::string_view programName, std::string_view message, int fd) noexcept {
  iovec line[] = {gatherPiece(programName), gatherPiece(": "), gatherPiece(message), gatherPiece("\n")};
  sendGathered(fd, line);
}

}  // namespace Main
