#pragma once

#include <sys/resource.h>
#include <sys/types.h>
#include <sys/wait.h>

#include <optional>
#include <string>
#include <vector>

namespace TavroTest {

// What the child's standard output is.
enum class Output {
  Pipe,         // a pipe read to its end by the test
  FullDevice,   // /dev/full
  Closed,       // no descriptor 1 at all
  ReaderGone,   // a pipe whose reading end is closed before the child starts
  SameAsError,  // the pipe of standard error: Outcome::err shows both in order
  File,         // the file Launch::outputFile, made afresh
};

// A resource limit set in the child before the program starts (setrlimit).
struct Limit {
  int resource;  // RLIMIT_AS, RLIMIT_STACK, ...
  rlim_t bytes;  // both the soft and the hard limit
};

struct Launch {
  std::vector<std::string> argv;  // argv[0] included; empty for no words at all
  Output output = Output::Pipe;
  std::string locale = "C.UTF-8";  // LC_ALL in the child's environment
  bool errorClosed = false;        // no descriptor 2 at all
  std::string outputFile{};        // for Output::File
  std::vector<Limit> limits{};
  // Child::waitUntilInterruptArmed will be asked. Under an emulator that
  // takes a log of the program's system calls, which slows the run and is
  // written under the child's limits, so only the runs that ask keep one.
  bool armingWatched = false;
};

// How the child ended, with what it wrote.
struct Outcome {
  std::string out;
  std::string err;
  int status = 0;  // as waitpid reports it; exit status 127 when the program could not be started
};

// A started child, its standard output and error read by finish().
class Child {
 public:
  explicit Child(const Launch& launch);
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;
  ~Child();

  pid_t pid() const { return pid_; }
  // Waits until the child has installed its SIGINT handler; the launch must
  // have said armingWatched.
  void waitUntilInterruptArmed() const;
  // Waits until the child has spent this many clock ticks of its own.
  void waitUntilBusy(long ticks) const;
  Outcome finish();

 private:
  pid_t pid_ = -1;
  int out_ = -1;
  int err_ = -1;
  std::string syscallLog_;  // under the emulator: its log of the program's system calls
};

Outcome run(const Launch& launch);

// Whether the child exited by itself with this status.
inline bool exitedWith(int status, int code) { return WIFEXITED(status) && WEXITSTATUS(status) == code; }

// The first word of every launch below, and so the head of a failure line.
inline constexpr const char* programWord = "tavro";

// Launches the program as `programWord` with these arguments.
Launch tavro(std::vector<std::string> arguments, Output output = Output::Pipe);

// The bytes the program writes before anything can fail.
inline constexpr const char* opening = "For an expected value of ";

// The built program.
const char* tavroPath();

// Whether the built program is for another machine and runs in an emulator
// (qemu-user). The emulator's own address space, stack and signal handlers
// surround the program, so a test of those limits means nothing there.
bool underEmulator();

// What is executed to start the built program with this argument vector
// (argv[0] included): the program itself, or the emulator told to run it with
// that argv[0]. Every way of starting the program goes through here. A
// non-empty `syscallLog` names a file for the emulator's log of system calls.
struct Command {
  std::string path;
  std::vector<std::string> argv;
};
Command command(const std::vector<std::string>& argv, const std::string& syscallLog = "");

}  // namespace TavroTest
