#include "cli/output_stream.hpp"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <string>
#include <thread>

#include "cli/io_error.hpp"

namespace {

struct Descriptors {
  int read = -1;
  int write = -1;
  ~Descriptors() {
    if (read >= 0) close(read);
    if (write >= 0) close(write);
  }
};

Descriptors makePipe() {
  int fds[2];
  EXPECT_EQ(pipe(fds), 0);
  return {fds[0], fds[1]};
}

// A terminal that passes bytes unchanged: read from `read`, written at `write`.
Descriptors makeTerminal() {
  Descriptors t;
  t.read = posix_openpt(O_RDWR | O_NOCTTY);
  EXPECT_GE(t.read, 0);
  EXPECT_EQ(grantpt(t.read), 0);
  EXPECT_EQ(unlockpt(t.read), 0);
  t.write = open(ptsname(t.read), O_RDWR | O_NOCTTY);
  EXPECT_GE(t.write, 0);
  termios mode{};
  tcgetattr(t.write, &mode);
  cfmakeraw(&mode);
  tcsetattr(t.write, TCSANOW, &mode);
  return t;
}

// What a pipe holds now; a pipe holds what was written to it before the
// write returned.
std::string drainPipe(int fd) {
  int available = 0;
  EXPECT_EQ(ioctl(fd, FIONREAD, &available), 0);
  std::string bytes(static_cast<std::size_t>(available), '\0');
  if (available > 0) {
    EXPECT_EQ(read(fd, bytes.data(), bytes.size()), available);
  }
  return bytes;
}

// Reads exactly n bytes, waiting for them.
std::string readBytes(int fd, std::size_t n) {
  std::string bytes;
  char chunk[4096];
  while (bytes.size() < n) {
    const ssize_t got = read(fd, chunk, std::min(sizeof chunk, n - bytes.size()));
    if (got <= 0) break;
    bytes.append(chunk, static_cast<std::size_t>(got));
  }
  return bytes;
}

// A byte written straight to the descriptor, past the stream: where it lands
// among the stream's bytes shows what the stream had sent by then.
void mark(int fd) { ASSERT_EQ(write(fd, "#", 1), 1); }

TEST(OutputStream, BlockModeSendsOnlyAtFlush) {
  Descriptors p = makePipe();
  Main::OutputStream out(p.write, "<stdout>", {});
  out.write("For an expected value of ");
  out.write("10.5, ");
  out.write("roll a d20.\n");
  mark(p.write);
  out.flush();
  EXPECT_EQ(drainPipe(p.read), "#For an expected value of 10.5, roll a d20.\n");
}

TEST(OutputStream, BlockModeSendsFullBuffers) {
  Descriptors p = makePipe();
  Main::OutputStream out(p.write, "<stdout>", {});
  const std::size_t piece = Main::OutputStream::bufferSize;
  ASSERT_EQ(piece, 8096u);
  std::string text;
  for (std::size_t i = 0; i < 2 * piece + 100; ++i) text += static_cast<char>('a' + i % 26);
  out.write(text.substr(0, 10));
  out.write(text.substr(10));
  EXPECT_EQ(drainPipe(p.read), text.substr(0, 2 * piece));
  out.flush();
  EXPECT_EQ(drainPipe(p.read), text.substr(2 * piece));
  out.flush();
  EXPECT_EQ(drainPipe(p.read), "");
}

TEST(OutputStream, LineModeOnATerminalSendsAtEachNewline) {
  Descriptors t = makeTerminal();
  Main::OutputStream out(t.write, "<stdout>", {});
  out.write("For an expected value of ");
  mark(t.write);
  out.write("1.0, roll a d1.\nafter");
  mark(t.write);
  out.flush();
  const std::string expected = "#For an expected value of 1.0, roll a d1.\n#after";
  EXPECT_EQ(readBytes(t.read, expected.size()), expected);
}

// The mode follows what the descriptor is at the first write, not when the
// stream is made.
TEST(OutputStream, ModeChosenAtTheFirstWrite) {
  Descriptors p = makePipe();
  Descriptors t = makeTerminal();
  Main::OutputStream out(p.write, "<stdout>", {});
  ASSERT_GE(dup2(t.write, p.write), 0);
  out.write("line\n");
  mark(t.write);
  const std::string expected = "line\n#";
  EXPECT_EQ(readBytes(t.read, expected.size()), expected);
}

TEST(OutputStream, FailedWriteIsAnIOError) {
  struct sigaction ignore {};
  struct sigaction previous {};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGPIPE, &ignore, &previous);

  const int full = open("/dev/full", O_WRONLY);
  ASSERT_GE(full, 0);
  Descriptors gone = makePipe();
  close(gone.read);
  gone.read = -1;
  struct Case {
    int fd;
    int errnum;
  };
  const Case cases[] = {{full, ENOSPC}, {gone.write, EPIPE}, {1000, EBADF}};
  for (const Case& c : cases) {
    Main::OutputStream out(c.fd, "<stdout>", {});
    out.write("For an expected value of ");
    try {
      out.flush();
      ADD_FAILURE() << "no failure for " << c.errnum;
    } catch (const Main::IOError& e) {
      EXPECT_EQ(e.ioe_errno, c.errnum);
      EXPECT_EQ(e.ioe_handle, c.fd);
      EXPECT_EQ(e.ioe_location, "commitBuffer");
      EXPECT_EQ(e.ioe_filename, "<stdout>");
    }
  }
  close(full);
  sigaction(SIGPIPE, &previous, nullptr);
}

// A descriptor left non-blocking is written as a blocking one would be: a
// full pipe is waited for, and a write that takes part of a piece is
// followed by one for the rest. The pipe is one page, so no write of a whole
// piece can take all of it.
TEST(OutputStream, NonBlockingDescriptorIsWaitedFor) {
  Descriptors p = makePipe();
  ASSERT_GE(fcntl(p.write, F_SETPIPE_SZ, 4096), 0);
  fcntl(p.write, F_SETFL, O_NONBLOCK);
  std::size_t filled = 0;
  for (char byte = 0; write(p.write, &byte, 1) > 0;) ++filled;

  std::string text;
  for (std::size_t i = 0; i < 8 * Main::OutputStream::bufferSize + 100; ++i) text += static_cast<char>('a' + i % 26);
  std::string received;
  std::thread reader([&] { received = readBytes(p.read, filled + text.size()); });
  Main::OutputStream out(p.write, "<stdout>", {});
  EXPECT_NO_THROW({
    out.write(text);
    out.flush();
  });
  close(p.write);
  p.write = -1;
  reader.join();
  EXPECT_EQ(received.size(), filled + text.size());
  EXPECT_TRUE(received.substr(filled) == text);
}

// A write blocked on a full pipe is cut off by a signal: the stream asks
// whether to go on, and either abandons the write, keeping the bytes not yet
// sent, or sends them once the pipe has room.
TEST(OutputStream, WriteCutOffBySignal) {
  struct sigaction wake {};
  struct sigaction previous {};
  wake.sa_handler = [](int) {};  // no SA_RESTART: the blocked write returns
  sigemptyset(&wake.sa_mask);
  sigaction(SIGUSR1, &wake, &previous);

  struct Abandon {};
  const std::string text = "For an expected value of 10.5, roll a d20.\n";
  for (const bool abandon : {true, false}) {
    SCOPED_TRACE(abandon ? "abandoned" : "carried on");
    Descriptors p = makePipe();
    fcntl(p.write, F_SETFL, O_NONBLOCK);
    std::size_t filled = 0;
    for (char block[512]{}; write(p.write, block, sizeof block) > 0;) filled += sizeof block;
    for (char byte = 0; write(p.write, &byte, 1) > 0;) ++filled;
    fcntl(p.write, F_SETFL, 0);

    std::atomic<int> asked{0};
    // Asked after every write: only the first answer, for the write cut
    // off, abandons it.
    Main::OutputStream out(p.write, "<stdout>", [&] {
      if (++asked == 1 && abandon) throw Abandon{};
    });
    out.write(text);

    const pthread_t writer = pthread_self();
    std::string received;
    std::thread other([&] {
      // Until the blocked write has been cut off; a signal that comes before
      // the write blocks does nothing.
      while (asked == 0) {
        pthread_kill(writer, SIGUSR1);
        std::this_thread::yield();
      }
      if (!abandon) received = readBytes(p.read, filled + text.size());
    });
    if (abandon) {
      EXPECT_THROW(out.flush(), Abandon);
    } else {
      out.flush();
    }
    other.join();

    if (abandon) {
      EXPECT_EQ(readBytes(p.read, filled).size(), filled);
      out.flush();
      EXPECT_EQ(drainPipe(p.read), text);
    } else {
      EXPECT_EQ(received.substr(filled), text);
    }
  }
  sigaction(SIGUSR1, &previous, nullptr);
}

// A stand-in for write(2): what it received, and how much each call takes
// at most: `first` at the first call, `then` at every other.
struct Sink {
  static inline std::string received;
  static inline std::size_t calls = 0;
  static inline std::size_t first = 0;
  static inline std::size_t then = 0;
  static ssize_t write(int, const void* bytes, std::size_t count) {
    if (calls == 1000) {  // a stream that would go on for ever fails the test instead
      errno = EIO;
      return -1;
    }
    const std::size_t n = std::min(count, ++calls == 1 ? first : then);
    received.append(static_cast<const char*>(bytes), n);
    return static_cast<ssize_t>(n);
  }
  Sink(std::size_t firstTakes, std::size_t thenTakes) {
    received.clear();
    calls = 0;
    first = firstTakes;
    then = thenTakes;
  }
};

// A device that takes nothing of a non-empty buffer would be offered the
// same bytes forever: the write has failed, as on a full device, whether it
// took nothing from the start or after taking part.
TEST(OutputStream, WriteThatTakesNothingFails) {
  const std::string opening = "For an expected value of ";
  struct Case {
    std::size_t first;  // what the first write takes; every later one takes nothing
    std::size_t calls;
  };
  for (const Case c : {Case{0, 1}, Case{7, 2}}) {
    SCOPED_TRACE(c.first);
    const Sink sink(c.first, 0);
    Main::OutputStream out(1, "<stdout>", {}, Sink::write);
    out.write(opening);
    try {
      out.flush();
      ADD_FAILURE() << "no failure";
    } catch (const Main::IOError& e) {
      EXPECT_EQ(e.ioe_errno, ENOSPC);
      EXPECT_STREQ(e.what(), "<stdout>: commitBuffer: resource exhausted (No space left on device)");
    }
    EXPECT_EQ(Sink::received, opening.substr(0, c.first));
    EXPECT_EQ(Sink::calls, c.calls);
  }
}

// An interrupt is looked for after every write, whole or short, so a long
// line stops within one write of it, and what went out is a prefix of the
// line; the rest stays in the buffer.
TEST(OutputStream, InterruptLookedForAfterEveryWrite) {
  const std::size_t piece = Main::OutputStream::bufferSize;
  std::string text;
  for (std::size_t i = 0; i < 5 * piece; ++i) text += static_cast<char>('a' + i % 26);
  struct Interrupted {};
  struct Case {
    std::size_t takes;  // bytes a write takes at most
    std::size_t polls;  // the poll that finds the interrupt
    std::size_t sent;
    std::size_t taken;  // the pieces of the text that reached the buffer
  };
  const Case cases[] = {{piece, 1, piece, piece}, {piece, 3, 3 * piece, 3 * piece}, {3000, 4, piece + 3000, 2 * piece}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.takes << " bytes a write, interrupted at poll " << c.polls);
    const Sink sink(c.takes, c.takes);
    std::size_t polls = 0;
    Main::OutputStream out(
        1, "<stdout>",
        [&] {
          EXPECT_EQ(++polls, Sink::calls);
          if (polls == c.polls) throw Interrupted{};
        },
        Sink::write);
    EXPECT_THROW(out.write(text), Interrupted);
    EXPECT_EQ(Sink::calls, c.polls);
    EXPECT_TRUE(Sink::received == text.substr(0, c.sent)) << Sink::received.size();
    // What the buffer still held goes next; the text after it never reached
    // the stream.
    out.sendPending();
    EXPECT_TRUE(Sink::received == text.substr(0, c.taken)) << Sink::received.size();
  }
}

// An ending that begins while the stream is sending (memory gone as the
// failure of a poll is thrown) finds its buffer not yet moved past the bytes
// just written: it sends nothing, and the bytes are not sent twice.
TEST(OutputStream, EndingInTheMiddleOfASendAddsNothing) {
  const std::size_t piece = Main::OutputStream::bufferSize;
  std::string text;
  for (std::size_t i = 0; i < 2 * piece + 100; ++i) text += static_cast<char>('a' + i % 26);
  const Sink sink(3000, piece);
  Main::OutputStream* stream = nullptr;
  std::size_t sentAtTheEnding = 0;
  Main::OutputStream out(
      1, "<stdout>",
      [&] {
        if (Sink::calls != 1) return;
        stream->sendPending();
        sentAtTheEnding = Sink::received.size();
      },
      Sink::write);
  stream = &out;
  out.write(text);
  EXPECT_EQ(sentAtTheEnding, 3000u);
  out.flush();
  EXPECT_TRUE(Sink::received == text) << Sink::received.size();
}

}  // namespace
