#include "tests/cli/child_process.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <sstream>
#include <string_view>

#include "tests/emulator.hpp"

extern char** environ;

namespace TavroTest {

namespace {

std::vector<char*> pointers(std::vector<std::string>& words) {
  std::vector<char*> p;
  for (std::string& w : words) p.push_back(w.data());
  p.push_back(nullptr);
  return p;
}

// The test's own environment with the locale variables replaced.
std::vector<std::string> environmentFor(const std::string& locale) {
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string_view v = *e;
    if (v.starts_with("LC_") || v.starts_with("LANG=") || v.starts_with("LANGUAGE=")) continue;
    env.emplace_back(v);
  }
  env.push_back("LC_ALL=" + locale);
  return env;
}

// Appends what fd holds to `into`; false at its end.
bool readSome(int fd, std::string& into) {
  char chunk[4096];
  const ssize_t got = read(fd, chunk, sizeof chunk);
  if (got > 0) into.append(chunk, static_cast<std::size_t>(got));
  return got > 0 || (got < 0 && errno == EINTR);
}

// SigCgt of /proc/<pid>/status: the signals that have a handler.
unsigned long long caughtSignals(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.starts_with("SigCgt:")) return std::stoull(line.substr(7), nullptr, 16);
  }
  return 0;
}

// The user time in clock ticks of /proc/<pid>/stat, its 14th field; the
// second holds the command name, which may hold spaces.
long userTicks(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  std::istringstream fields(text.substr(text.rfind(')') + 1));
  std::string field;
  for (int i = 3; i <= 14 && fields >> field; ++i) {
  }
  return std::stol(field);
}

// Whether the emulator keeps the syscall log that answers "is the interrupt
// armed?" for this child: only when the launch asks, and never with a
// standard stream closed, since the log takes the lowest free descriptor and
// would stand in for that stream. Standard input is this process's own.
bool logsSyscalls(const Launch& launch) {
  return underEmulator() && launch.armingWatched && launch.output != Output::Closed && !launch.errorClosed &&
         fcntl(0, F_GETFD) != -1;
}

// A fresh file name for the emulator's log; the file itself the emulator
// creates.
std::string scratchName() {
  const char* dir = std::getenv("TMPDIR");
  std::string name = std::string(dir != nullptr && *dir != '\0' ? dir : "/tmp") + "/tavro-syscalls-XXXXXX";
  const int fd = mkstemp(name.data());
  EXPECT_GE(fd, 0) << std::strerror(errno);
  if (fd >= 0) close(fd);
  return name;
}

// Whether the log shows the program's own SIGINT action taking effect: the
// emulator writes a call's result once the call has done its work.
bool logShowsArming(const std::string& log) {
  std::ifstream in(log);
  std::string line;
  while (std::getline(in, line)) {
    if (line.find(" rt_sigaction(SIGINT,") != std::string::npos && line.find(") = 0") != std::string::npos) {
      return true;
    }
  }
  return false;
}

void expectRunning(pid_t pid) {
  siginfo_t ended{};
  ASSERT_EQ(waitid(P_PID, static_cast<id_t>(pid), &ended, WEXITED | WNOHANG | WNOWAIT), 0);
  ASSERT_EQ(ended.si_pid, 0) << "the child has ended";
}

}  // namespace

const char* tavroPath() { return TAVRO_PATH; }

bool underEmulator() { return Emulator::present; }

Command command(const std::vector<std::string>& argv, const std::string& syscallLog) {
  if (!underEmulator()) return Command{tavroPath(), argv};
  Command c{Emulator::words[0], {}};
  for (const char* const* w = Emulator::words; *w != nullptr; ++w) c.argv.emplace_back(*w);
  // The emulator cannot hand over an empty argument vector; one empty word is
  // what the kernel itself makes of one.
  c.argv.insert(c.argv.end(), {"-0", argv.empty() ? std::string() : argv[0]});
  if (!syscallLog.empty()) c.argv.insert(c.argv.end(), {"-strace", "-D", syscallLog});
  c.argv.emplace_back(tavroPath());
  if (!argv.empty()) c.argv.insert(c.argv.end(), argv.begin() + 1, argv.end());
  return c;
}

namespace {

[[noreturn]] void fail(const char* what) {
  const ssize_t ignored[] = {write(2, what, strlen(what)), write(2, " failed\n", 8)};
  (void)ignored;
  _exit(127);
}

// Everything the child does between fork and exec, so only async-signal-safe
// calls; whatever fails is said on its standard error, with status 127.
[[noreturn]] void becomeProgram(const Launch& launch, int out, int err, const char* path, char* const* argv,
                                char* const* envp) {
  const auto openOnto = [&](const char* file, int flags, int fd) {
    const int opened = open(file, flags, 0600);
    if (opened < 0 || dup2(opened, fd) < 0) fail(file);
    close(opened);
  };
  switch (launch.output) {
    case Output::Pipe:
    case Output::ReaderGone:
      if (dup2(out, 1) < 0) fail("dup2");
      break;
    case Output::FullDevice:
      openOnto("/dev/full", O_WRONLY, 1);
      break;
    case Output::File:
      openOnto(launch.outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 1);
      break;
    case Output::Closed:
      close(1);
      break;
    case Output::SameAsError:
      if (dup2(err, 1) < 0) fail("dup2");
      break;
  }
  if (launch.errorClosed) {
    close(2);
  } else if (dup2(err, 2) < 0) {
    fail("dup2");
  }

  // The child starts with no signal blocked and the signals whose endings
  // are tested at their default, whatever the test runner left them as.
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  struct sigaction byDefault {};
  byDefault.sa_handler = SIG_DFL;
  sigemptyset(&byDefault.sa_mask);
  for (const int number : {SIGINT, SIGPIPE, SIGXFSZ, SIGSEGV, SIGBUS}) sigaction(number, &byDefault, nullptr);

  for (const Limit& limit : launch.limits) {
    const rlimit both{limit.bytes, limit.bytes};
    if (setrlimit(limit.resource, &both) != 0) fail("setrlimit");
  }
  execve(path, argv, envp);
  fail(path);
}

}  // namespace

Child::Child(const Launch& launch) {
  int out[2], err[2];
  EXPECT_EQ(pipe2(out, O_CLOEXEC), 0);
  EXPECT_EQ(pipe2(err, O_CLOEXEC), 0);
  if (launch.output == Output::ReaderGone) {
    close(out[0]);
    out[0] = -1;
  }

  // Made before the fork: the child may not allocate.
  if (logsSyscalls(launch)) syscallLog_ = scratchName();
  Command started = command(launch.argv, syscallLog_);
  std::vector<std::string> env = environmentFor(launch.locale);
  std::vector<char*> argvp = pointers(started.argv);
  std::vector<char*> envp = pointers(env);
  pid_ = fork();
  if (pid_ == 0) becomeProgram(launch, out[1], err[1], started.path.c_str(), argvp.data(), envp.data());
  EXPECT_GT(pid_, 0) << std::strerror(errno);

  close(out[1]);
  close(err[1]);
  out_ = out[0];
  err_ = err[0];
}

Child::~Child() {
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (out_ >= 0) close(out_);
  if (err_ >= 0) close(err_);
  if (!syscallLog_.empty()) std::remove(syscallLog_.c_str());
}

void Child::waitUntilInterruptArmed() const {
  // The emulator catches every fatal signal itself from its start, so there
  // the caught signals that /proc shows say nothing about the program.
  if (underEmulator()) {
    ASSERT_FALSE(syscallLog_.empty()) << "with a standard stream closed the emulator's log cannot be kept";
    while (!logShowsArming(syscallLog_)) {
      ASSERT_NO_FATAL_FAILURE(expectRunning(pid_));
      usleep(1000);
    }
    return;
  }
  const unsigned long long interrupt = 1ull << (SIGINT - 1);
  while ((caughtSignals(pid_) & interrupt) == 0) {
    ASSERT_NO_FATAL_FAILURE(expectRunning(pid_));
    usleep(1000);
  }
}

void Child::waitUntilBusy(long ticks) const {
  while (userTicks(pid_) < ticks) {
    ASSERT_NO_FATAL_FAILURE(expectRunning(pid_));
    usleep(1000);
  }
}

Outcome Child::finish() {
  Outcome o;
  pollfd streams[2] = {{out_, POLLIN, 0}, {err_, POLLIN, 0}};
  std::string* into[2] = {&o.out, &o.err};
  while (streams[0].fd >= 0 || streams[1].fd >= 0) {
    if (poll(streams, 2, -1) < 0) continue;
    for (int i = 0; i < 2; ++i) {
      if (streams[i].fd >= 0 && streams[i].revents != 0 && !readSome(streams[i].fd, *into[i])) {
        streams[i].fd = -1;
      }
    }
  }
  waitpid(pid_, &o.status, 0);
  pid_ = -1;
  return o;
}

Outcome run(const Launch& launch) { return Child(launch).finish(); }

Launch tavro(std::vector<std::string> arguments, Output output) {
  arguments.insert(arguments.begin(), programWord);
  return Launch{std::move(arguments), output};
}

}  // namespace TavroTest
