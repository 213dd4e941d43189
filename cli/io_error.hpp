#pragma once

#include <exception>
#include <string>
#include <string_view>

namespace Main {

// The kind of a failed operation on a stream, from its error number.
enum class IOErrorType {
  ResourceExhausted,
  HardwareFault,
  InvalidArgument,
  PermissionDenied,
  ResourceVanished,
  OtherError,
};

IOErrorType ioErrorType(int errnum);
std::string_view kindText(IOErrorType type);  // "resource exhausted", ..., "failed"

// A failed operation on a stream. Its message is formed when it is made, so
// that reporting it needs no memory; the fields do not change after that.
struct IOError : std::exception {
  const int ioe_handle;  // the stream's file descriptor
  const IOErrorType ioe_type;
  const std::string ioe_location;
  const std::string ioe_description;
  const int ioe_errno;
  const std::string ioe_filename;

  IOError(int handle, IOErrorType type, std::string location, std::string description, int errnum,
          std::string filename);
  // The text of the failure line: ioErrorMessage of this error.
  const char* what() const noexcept override { return message_.c_str(); }

 private:
  std::string message_;
};

// A write of the stream `name` on descriptor fd that failed with errnum.
IOError commitBufferError(int fd, std::string_view name, int errnum);

// "<filename>: <location>: <kind>", then " (<description>)" unless the
// description is empty.
std::string ioErrorMessage(const IOError& e);

}  // namespace Main
