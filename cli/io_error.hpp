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

// A failed operation on a stream.
struct IOError : std::exception {
  int ioe_handle;  // the stream's file descriptor
  IOErrorType ioe_type;
  std::string ioe_location;
  std::string ioe_description;
  int ioe_errno;
  std::string ioe_filename;

  IOError(int handle, IOErrorType type, std::string location, std::string description, int errnum,
          std::string filename);
  const char* what() const noexcept override { return "IOError"; }
};

// A write of the stream `name` on descriptor fd that failed with errnum.
IOError commitBufferError(int fd, std::string_view name, int errnum);

// "<filename>: <location>: <kind>", then " (<description>)" unless the
// description is empty.
std::string ioErrorMessage(const IOError& e);

}  // namespace Main
