#pragma once

#include <unistd.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "cli/output_stream.hpp"

namespace TavroTest {

// How a child process is expected to end.
struct Ending {
  const char* name;
  std::function<bool(int)> status;
  const char* errorLine;  // a regular expression for all of standard error
};

// Runs end(out) in a child process whose standard output stream, holding the
// opening, is a pipe; returns what reached the pipe.
inline std::string endInChild(const Ending& c, const std::function<void(Main::OutputStream&)>& end) {
  int fds[2];
  EXPECT_EQ(pipe(fds), 0);
  Main::OutputStream out(fds[1], "<stdout>", {});
  out.write("For an expected value of ");
  EXPECT_EXIT(end(out), c.status, c.errorLine) << c.name;
  close(fds[1]);
  std::string sent(64, '\0');
  const ssize_t got = read(fds[0], sent.data(), sent.size());
  close(fds[0]);
  sent.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
  return sent;
}

}  // namespace TavroTest
