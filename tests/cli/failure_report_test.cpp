/*
 * Checks the two steps of reporting a failed run: turning a stored exception into its message, and
 * writing name, message and newline to a descriptor. The line tests write into a pipe and read it
 * back, so they compare the bytes that really arrived. Short lines fit in the pipe and need no
 * reader; the long one needs a second thread that drains it during the write.
 */
#include "cli/failure_report.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <exception>
#include <new>
#include <string>
#include <thread>

#include "cli/io_error.hpp"
#include "numbers/error_call.hpp"

namespace {

TEST(FailureMessage, OfEachFailure) {
  struct Case {
    std::exception_ptr failure;
    const char* message;
  };
  const Case cases[] = {
      {std::make_exception_ptr(Numbers::ErrorCall("Prelude.!!: index too large")), "Prelude.!!: index too large"},
      {std::make_exception_ptr(Numbers::ErrorCall("Prelude.read: no parse")), "Prelude.read: no parse"},
      {std::make_exception_ptr(Main::commitBufferError(1, "<stdout>", ENOSPC)),
       "<stdout>: commitBuffer: resource exhausted (No space left on device)"},
      {std::make_exception_ptr(std::bad_alloc()), "out of memory"},
  };
  for (const Case& c : cases) EXPECT_EQ(Main::failureMessage(c.failure), c.message);
}

TEST(FailureLine, BytesAsTheyStand) {
  struct Case {
    const char* name;
    const char* message;
    const char* line;
  };
  // The last case holds printf conversions and the bytes ff and fe, which UTF-8 never uses; both
  // must come through unchanged.
  const Case cases[] = {
      {"tool", "Prelude.read: no parse", "tool: Prelude.read: no parse\n"},
      {"", "Prelude.!!: index too large", ": Prelude.!!: index too large\n"},
      {"t%s\xff\xfe", "50% %n", "t%s\xff\xfe: 50% %n\n"},
  };
  for (const Case& c : cases) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    Main::writeFailureLine(c.name, c.message, fds[1]);
    // With the writing end closed, a call that wrote nothing gives end of file and an empty line,
    // not a read that waits for ever.
    close(fds[1]);
    std::string line(128, '\0');
    const ssize_t got = read(fds[0], line.data(), line.size());
    close(fds[0]);
    line.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    EXPECT_EQ(line, c.line);
  }
}

// A line longer than the pipe holds, on a descriptor left non-blocking:
// the descriptor takes part of it at a time, and the rest follows.
TEST(FailureLine, WholeWhenTakenInParts) {
  // The suffix adds 16 bytes, so the line is 131019 bytes, about twice the 65536 a Linux pipe
  // holds by default.
  const std::string name(131003, 'n');
  const std::string expected = name + ": out of memory\n";
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  ASSERT_EQ(fcntl(fds[1], F_SETFL, O_NONBLOCK), 0);
  std::string received;
  std::thread reader([&] {
    char chunk[4096];
    for (ssize_t got; (got = read(fds[0], chunk, sizeof chunk)) > 0;) {
      received.append(chunk, static_cast<std::size_t>(got));
    }
  });
  Main::writeFailureLine(name, Main::outOfMemory, fds[1]);
  // The reader stops only at end of file, so this close must come before the join.
  close(fds[1]);
  reader.join();
  close(fds[0]);
  EXPECT_TRUE(received == expected) << received.size();
}

}  // namespace
