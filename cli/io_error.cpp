/*
 * Sorts error numbers of failed writes into a few kinds and builds an exception that carries both
 * the details and its finished message. A stream calls commitBufferError with the number it got;
 * the constructor then formats the text from the fields just stored.
 */
#include "cli/io_error.hpp"

#include <cerrno>
#include <cstring>
#include <utility>

namespace Main {

IOErrorType ioErrorType(int errnum) {
  switch (errnum) {
    case ENOSPC:
      return IOErrorType::ResourceExhausted;
    case EIO:
      return IOErrorType::HardwareFault;
    case EBADF:
    case EINVAL:
      return IOErrorType::InvalidArgument;
    case EFBIG:
    case EDQUOT:
      return IOErrorType::PermissionDenied;
    // Both numbers share this kind, so a caller that wants only a broken pipe must also compare
    // ioe_errno.
    case ECONNRESET:
    case EPIPE:
      return IOErrorType::ResourceVanished;
    default:
      return IOErrorType::OtherError;
  }
}

std::string_view kindText(IOErrorType type) {
  switch (type) {
    case IOErrorType::ResourceExhausted:
      return "resource exhausted";
    case IOErrorType::HardwareFault:
      return "hardware fault";
    case IOErrorType::InvalidArgument:
      return "invalid argument";
    case IOErrorType::PermissionDenied:
      return "permission denied";
    case IOErrorType::ResourceVanished:
      return "resource vanished";
    case IOErrorType::OtherError:
      // Leaving the switch here lets the final return also serve a value outside the enumeration.
      break;
  }
  return "failed";
}

// Members are initialised in declaration order, and message_ is declared last. ioErrorMessage
// reads the other fields through *this, so moving message_ ahead of them would format strings that
// do not exist yet.
IOError::IOError(int handle, IOErrorType type, std::string location, std::string description, int errnum,
                 std::string filename)
    : ioe_handle(handle),
      ioe_type(type),
      ioe_location(std::move(location)),
      ioe_description(std::move(description)),
      ioe_errno(errnum),
      ioe_filename(std::move(filename)),
      message_(ioErrorMessage(*this)) {}

// For ENOSPC on "<stdout>" the message becomes "<stdout>: commitBuffer: resource exhausted (No
// space left on device)".
IOError commitBufferError(int fd, std::string_view name, int errnum) {
  // Only LC_CTYPE follows the environment, so strerror speaks in the
  // default locale's words whatever the user's language.
  return IOError(fd, ioErrorType(errnum), "commitBuffer", std::strerror(errnum), errnum, std::string(name));
}

std::string ioErrorMessage(const IOError& e) {
  std::string text = e.ioe_filename;
  text += ": ";
  text += e.ioe_location;
  text += ": ";
  text += kindText(e.ioe_type);
  if (!e.ioe_description.empty()) {
    text += " (";
    text += e.ioe_description;
    text += ')';
  }
  return text;
}

}  // namespace Main
