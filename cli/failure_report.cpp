#include "cli/failure_report.hpp"

#include <unistd.h>

#include <new>

#include "cli/io_error.hpp"
#include "cli/send_bytes.hpp"
#include "numbers/error_call.hpp"

namespace Main {

std::string failureMessage(const std::exception_ptr& failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const Numbers::ErrorCall& e) {
    return e.message();
  } catch (const IOError& e) {
    return ioErrorMessage(e);
  } catch (const std::bad_alloc&) {
    return "out of memory";
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "unknown failure";
  }
}

std::string failureLine(std::string_view programName, std::string_view message) {
  std::string line;
  line.reserve(programName.size() + message.size() + 3);
  line += programName;
  line += ": ";
  line += message;
  line += '\n';
  return line;
}

void writeFailureLine(std::string_view programName, std::string_view message) noexcept {
  try {
    const std::string line = failureLine(programName, message);
    std::string_view pending = line;
    sendBytes(STDERR_FILENO, pending, {});
  } catch (...) {
    // Not even the line's memory could be had: it is lost like an unwritable one.
  }
}

}  // namespace Main
