#include "cli/run_ending.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <exception>
#include <functional>
#include <new>
#include <string>

#include "cli/interrupt.hpp"
#include "cli/io_error.hpp"
#include "cli/write_signals.hpp"
#include "numbers/error_call.hpp"
#include "tests/cli/ending_in_child.hpp"

namespace {

const char opening[] = "For an expected value of ";

using TavroTest::Ending;
using TavroTest::endInChild;

TEST(TopHandler, EachFailureEndsItsWay) {
  struct Case {
    Ending ending;
    std::exception_ptr failure;
  };
  const Case cases[] = {
      {{"ErrorCall", testing::ExitedWithCode(1), "^tool: Prelude.read: no parse\n$"},
       std::make_exception_ptr(Numbers::ErrorCall("Prelude.read: no parse"))},
      {{"bad_alloc", testing::ExitedWithCode(1), "^tool: out of memory\n$"}, std::make_exception_ptr(std::bad_alloc())},
      {{"full device", testing::ExitedWithCode(1),
        "^tool: <stdout>: commitBuffer: resource exhausted \\(No space left on device\\)\n$"},
       std::make_exception_ptr(Main::commitBufferError(1000, "<stdout>", ENOSPC))},
      {{"interrupt", testing::KilledBySignal(SIGINT), "^$"}, std::make_exception_ptr(Main::UserInterrupt{})},
  };
  for (const Case& c : cases) {
    const std::string sent =
        endInChild(c.ending, [&](Main::OutputStream& out) { Main::topHandler(c.failure, out, "tool"); });
    EXPECT_EQ(sent, opening) << c.ending.name;
  }
}

// Only a broken pipe on the stream that the handler flushes is silent.
TEST(TopHandler, BrokenPipeOfStandardOutputIsSilent) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  Main::OutputStream out(fds[1], "<stdout>", {});
  const auto brokenPipe = [](int fd) {
    return std::make_exception_ptr(Main::commitBufferError(fd, "<stdout>", EPIPE));
  };
  EXPECT_EXIT(Main::topHandler(brokenPipe(fds[1]), out, "tool"), testing::ExitedWithCode(0), "^$");
  EXPECT_EXIT(Main::topHandler(brokenPipe(1000), out, "tool"), testing::ExitedWithCode(1),
              "^tool: <stdout>: commitBuffer: resource vanished \\(Broken pipe\\)\n$");
  close(fds[0]);
  close(fds[1]);
}

// The exit by SIGINT takes the signal back from whatever handler holds it
// and from a mask that blocks it, so that the process does end by it.
TEST(TopHandler, InterruptEndsTheProcessWhateverHandlesOrBlocksIt) {
  const Ending ending{"interrupt", testing::KilledBySignal(SIGINT), "^$"};
  const std::string sent = endInChild(ending, [](Main::OutputStream& out) {
    Main::armInterrupt();
    sigset_t interrupt;
    sigemptyset(&interrupt);
    sigaddset(&interrupt, SIGINT);
    sigprocmask(SIG_BLOCK, &interrupt, nullptr);
    Main::topHandler(std::make_exception_ptr(Main::UserInterrupt{}), out, "tool");
  });
  EXPECT_EQ(sent, opening);
}

// Caught, not ignored: a program that this one executed would inherit
// SIG_IGN but gets the default action back for a handler. The write that
// raised the signal fails instead.
TEST(WriteSignals, CaughtByAHandlerThatDoesNothing) {
  struct Case {
    const char* what;
    int signal;
    int errnum;
  };
  const Case cases[] = {{"reader gone", SIGPIPE, EPIPE}, {"file too large", SIGXFSZ, EFBIG}};
  for (const Case& c : cases) {
    const auto writeThatRaises = [&c] {
      Main::catchWriteSignals();
      struct sigaction caught {};
      sigaction(c.signal, nullptr, &caught);
      if (caught.sa_handler == SIG_IGN || caught.sa_handler == SIG_DFL) _exit(2);
      int fd = -1;
      if (c.signal == SIGPIPE) {
        int fds[2];
        if (pipe(fds) != 0) _exit(3);
        close(fds[0]);
        fd = fds[1];
      } else {
        const rlimit oneByte{1, 1};
        FILE* file = tmpfile();
        if (file == nullptr || setrlimit(RLIMIT_FSIZE, &oneByte) != 0) _exit(3);
        fd = fileno(file);
        if (write(fd, "x", 1) != 1) _exit(3);
      }
      const bool failed = write(fd, "x", 1) < 0 && errno == c.errnum;
      _exit(failed ? 0 : 4);
    };
    EXPECT_EXIT(writeThatRaises(), testing::ExitedWithCode(0), "^$") << c.what;
  }
}

// The final flush decides the status: into a pipe whose reader is there the
// opening arrives whole and the run ends with 0; a flush that fails otherwise
// is reported, with 1. A reader that has gone is the exception, and has its
// own test below: that run must catch SIGPIPE first, as the program does.
TEST(NormalEnd, FlushDecidesTheStatus) {
  const auto end = [](Main::OutputStream& out) { Main::normalEnd(out, "tool"); };
  const Ending delivered{"pipe", testing::ExitedWithCode(0), "^$"};
  EXPECT_EQ(endInChild(delivered, end), opening);

  const Ending full{"full device", testing::ExitedWithCode(1),
                    "^tool: <stdout>: commitBuffer: resource exhausted \\(No space left on device\\)\n$"};
  const int fd = open("/dev/full", O_WRONLY);
  ASSERT_GE(fd, 0);
  Main::OutputStream out(fd, "<stdout>", {});
  out.write(opening);
  EXPECT_EXIT(end(out), full.status, full.errorLine) << full.name;
  close(fd);
}

TEST(NormalEnd, ReaderGoneIsSilent) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  close(fds[0]);
  Main::OutputStream out(fds[1], "<stdout>", {});
  out.write(opening);
  EXPECT_EXIT(
      {
        Main::catchWriteSignals();
        Main::normalEnd(out, "tool");
      },
      testing::ExitedWithCode(0), "^$");
  close(fds[1]);
}

}  // namespace
