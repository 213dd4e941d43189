/*
 * Checks how an error number becomes an IOError: the kind chosen for it, the fields filled in, and
 * the message put together from them. The message tests compare both ioErrorMessage and what(), so
 * the two must stay in step.
 */
#include "cli/io_error.hpp"

#include <gtest/gtest.h>

#include <cerrno>

namespace {

TEST(IOError, KindOfEachErrorNumber) {
  struct Case {
    int errnum;
    Main::IOErrorType type;
    const char* text;
  };
  // The kind need not match the error's usual wording: EFBIG and EDQUOT count as permission
  // denied, while EACCES falls to the general "failed".
  const Case cases[] = {
      {ENOSPC, Main::IOErrorType::ResourceExhausted, "resource exhausted"},
      {EIO, Main::IOErrorType::HardwareFault, "hardware fault"},
      {EBADF, Main::IOErrorType::InvalidArgument, "invalid argument"},
      {EINVAL, Main::IOErrorType::InvalidArgument, "invalid argument"},
      {EFBIG, Main::IOErrorType::PermissionDenied, "permission denied"},
      {EDQUOT, Main::IOErrorType::PermissionDenied, "permission denied"},
      {ECONNRESET, Main::IOErrorType::ResourceVanished, "resource vanished"},
      {EPIPE, Main::IOErrorType::ResourceVanished, "resource vanished"},
      {EACCES, Main::IOErrorType::OtherError, "failed"},
      {EAGAIN, Main::IOErrorType::OtherError, "failed"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Main::ioErrorType(c.errnum), c.type) << c.errnum;
    EXPECT_EQ(Main::kindText(c.type), c.text) << c.errnum;
  }
}

TEST(IOError, CommitBufferFields) {
  const Main::IOError e = Main::commitBufferError(1, "<stdout>", ENOSPC);
  EXPECT_EQ(e.ioe_handle, 1);
  EXPECT_EQ(e.ioe_type, Main::IOErrorType::ResourceExhausted);
  EXPECT_EQ(e.ioe_location, "commitBuffer");
  // The caller passes only the number; this text is derived from it.
  EXPECT_EQ(e.ioe_description, "No space left on device");
  EXPECT_EQ(e.ioe_errno, ENOSPC);
  EXPECT_EQ(e.ioe_filename, "<stdout>");
}

TEST(IOError, Message) {
  struct Case {
    Main::IOError error;
    const char* message;
  };
  // The parts are joined as file name, location, kind, then the description in brackets. EACCES
  // thus reads "failed (Permission denied)", its kind and description being chosen separately. The
  // last case has an empty description: the brackets and the space before them go too, and the EIO
  // it carries adds no text.
  const Case cases[] = {
      {Main::commitBufferError(1, "<stdout>", ENOSPC),
       "<stdout>: commitBuffer: resource exhausted (No space left on device)"},
      {Main::commitBufferError(1, "<stdout>", EACCES), "<stdout>: commitBuffer: failed (Permission denied)"},
      {Main::IOError(1, Main::IOErrorType::HardwareFault, "commitBuffer", "", EIO, "<stdout>"),
       "<stdout>: commitBuffer: hardware fault"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Main::ioErrorMessage(c.error), c.message);
    // What anything that reports a std::exception shows.
    EXPECT_STREQ(c.error.what(), c.message);
  }
}

}  // namespace
