// How a run of the built program ends when the machine, not the arguments,
// stands in the way: too little memory, too little stack, a file size limit.
// Where a limit's effect moves with the build, a range of limits is walked
// instead of one value being pinned, and every run in it must end the
// program's own way: the whole report with status 0, or part of it and the
// one message chosen for the limit with status 1; never a signal.
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "tests/cli/child_process.hpp"
#include "tests/sanitized_build.hpp"

namespace {

using TavroTest::exitedWith;
using TavroTest::Limit;
using TavroTest::Outcome;
using TavroTest::Output;
using TavroTest::opening;
using TavroTest::run;
using TavroTest::tavro;

constexpr rlim_t KiB = 1024;

// The sanitizers reserve terabytes of address space for their shadow and
// catch segmentation faults themselves; an emulator's limits bind its own
// address space and stack, in which the program's are laid out as it likes.
// Either way these limits say nothing of the program.
#define SKIP_WHERE_LIMITS_MEAN_NOTHING()                                                                               \
  do {                                                                                                                 \
    if (SanitizedBuild::sanitized) GTEST_SKIP() << "address space and stack limits mean nothing under the sanitizers"; \
    if (TavroTest::underEmulator())                                                                                    \
      GTEST_SKIP() << "address space and stack limits bind the emulator, not the program it runs";                     \
  } while (false)

TavroTest::Launch limited(std::vector<std::string> argv, int resource, rlim_t bytes) {
  TavroTest::Launch launch{std::move(argv)};
  launch.limits = {{resource, bytes}};
  return launch;
}

std::string shown(const Outcome& o) {
  return "status " + std::to_string(o.status) + ", " + std::to_string(o.out.size()) + " bytes out, err \"" +
         o.err.substr(0, 80) + "\"";
}

// How a run under a limit ended: as it does without the limit, with the
// message chosen for the limit, or some other way, which is a fault.
enum class Ending { Usual, Message, Other };
using Judge = std::function<Ending(const Outcome&)>;
using Started = std::function<bool(const Outcome&)>;

// The whole report with status 0, or a proper prefix of it (the writes done
// before the limit was met), `line` on standard error and status 1.
Judge reportOrLine(const std::string& report, const std::string& line) {
  return [=](const Outcome& o) {
    if (o.out == report && o.err.empty() && exitedWith(o.status, 0)) return Ending::Usual;
    const bool prefix = o.out.size() < report.size() && report.starts_with(o.out);
    return prefix && o.err == line && exitedWith(o.status, 1) ? Ending::Message : Ending::Other;
  };
}

// What a walk over limits saw.
struct Walk {
  int usual = 0;
  int messages = 0;
  rlim_t lowest = 0;  // the lowest limit at which the program started
};

// Runs `argv` with `resource` limited to top, top - step, ... down to where
// the program no longer starts, and expects each run to end the usual way
// or with the limit's message.
Walk walkDown(const std::vector<std::string>& argv, int resource, rlim_t top, rlim_t step, const Judge& judge,
              const Started& started) {
  Walk walk;
  for (rlim_t limit = top; limit >= step; limit -= step) {
    const Outcome o = run(limited(argv, resource, limit));
    if (!started(o)) break;
    walk.lowest = limit;
    const Ending ending = judge(o);
    EXPECT_NE(ending, Ending::Other) << "limit " << limit / KiB << " KiB: " << shown(o);
    walk.usual += ending == Ending::Usual;
    walk.messages += ending == Ending::Message;
  }
  return walk;
}

// The report for these arguments, with nothing in the way.
std::string reportOf(const std::vector<std::string>& argv) {
  const Outcome o = run({argv});
  EXPECT_TRUE(exitedWith(o.status, 0)) << shown(o);
  return o.out;
}

// Status 127 is the child's when the system would not start the program
// (exec failed) and the loader's when it could not map the program's
// libraries; the program itself never ends with it.
bool startedWithin(const Outcome& o) { return !exitedWith(o.status, 127); }

// The lowest address space limit, to a step, at which the run ends the usual
// way; a walk over the limits where memory runs out starts a little above it.
rlim_t lowestUsualAddressSpace(const std::vector<std::string>& argv, const Judge& judge, rlim_t step) {
  rlim_t other = 0;
  rlim_t usual = 1024 * 1024 * KiB;
  while (usual - other > step) {
    const rlim_t middle = other + (usual - other) / 2;
    (judge(run(limited(argv, RLIMIT_AS, middle))) == Ending::Usual ? usual : other) = middle;
  }
  return usual;
}

std::string threes(std::size_t n) { return std::string(n, '3'); }

// GMP's allocations and the C++ runtime's run out in different places of a
// long literal's reading; each place ends as the other out-of-memory
// endings do.
TEST(MachineLimits, AddressSpaceWhileReadingALongLiteral) {
  SKIP_WHERE_LIMITS_MEAN_NOTHING();
  const std::vector<std::string> argv = {TavroTest::programWord, "20", "12." + threes(131068), "0.1"};
  const Judge judge = reportOrLine(reportOf(argv), "tavro: out of memory\n");
  const rlim_t step = 32 * KiB;
  const rlim_t top = lowestUsualAddressSpace(argv, judge, step) + 1024 * KiB;
  const Walk walk = walkDown(argv, RLIMIT_AS, top, step, judge, startedWithin);
  EXPECT_GT(walk.usual, 0);
  EXPECT_GT(walk.messages, 0) << "no limit down to " << walk.lowest / KiB << " KiB ran out of memory";
}

// A program name too long to copy cheaply heads a failure line that must
// still go out whole, whatever memory is left: the usual one for a missing
// argument, or the one for memory run out.
TEST(MachineLimits, AddressSpaceWithALongProgramName) {
  SKIP_WHERE_LIMITS_MEAN_NOTHING();
  const std::string name(131003, 't');
  const std::vector<std::string> argv = {name};
  const Judge judge = [&](const Outcome& o) {
    if (o.out != opening || !exitedWith(o.status, 1)) return Ending::Other;
    if (o.err == name + ": Prelude.!!: index too large\n") return Ending::Usual;
    return o.err == name + ": out of memory\n" ? Ending::Message : Ending::Other;
  };
  const rlim_t step = 16 * KiB;
  const rlim_t top = lowestUsualAddressSpace(argv, judge, step) + 512 * KiB;
  const Walk walk = walkDown(argv, RLIMIT_AS, top, step, judge, startedWithin);
  EXPECT_GT(walk.usual, 0);
}

// Below the limit at which the loader or the C library's start-up, not
// this program, runs out of stack (killed with nothing written), or the
// arguments no longer fit (status 127), the program was never started.
// Where that limit lies moves with the addresses chosen at each start, so a
// silent SIGSEGV ends the walk rather than failing it: an overflow that goes
// unreported shows as a walk without the message (the long literal), not as
// a run that failed.
bool startedOnStack(const Outcome& o) {
  const bool killedSilently = WIFSIGNALED(o.status) && WTERMSIG(o.status) == SIGSEGV && o.out.empty() && o.err.empty();
  return startedWithin(o) && !killedSilently;
}

TEST(MachineLimits, Stack) {
  SKIP_WHERE_LIMITS_MEAN_NOTHING();
  struct Case {
    const char* what;
    std::vector<std::string> arguments;
    bool overflows;  // whether some limit above the start-up's own lets the program run out
  };
  const Case cases[] = {
      // The conversion of a long literal takes tens of KiB of stack.
      {"long literal", {"20", "12." + threes(25000), "0.1"}, true},
      {"short arguments", {"20", "12", "0.1"}, false},
  };
  for (const Case& c : cases) {
    const std::vector<std::string> argv = tavro(c.arguments).argv;
    const Judge judge = reportOrLine(reportOf(argv), "tavro: stack overflow\n");
    const Walk walk = walkDown(argv, RLIMIT_STACK, 256 * KiB, 4 * KiB, judge, startedOnStack);
    EXPECT_GT(walk.usual, 0) << c.what;
    if (c.overflows) {
      EXPECT_GT(walk.messages, 0) << c.what << ": no limit down to " << walk.lowest / KiB << " KiB";
    }
  }
}

// A write past the file size limit raises SIGXFSZ before it fails; the run
// ends with the failed write's line, the file holding what fitted.
TEST(MachineLimits, FileSize) {
  const std::vector<std::string> arguments = {"2", "1.3", "1e-5"};
  const std::string report = reportOf(tavro(arguments).argv);
  ASSERT_GT(report.size(), 3 * 8096u);
  const std::string path = testing::TempDir() + "tavro_file_size_" + std::to_string(getpid());
  for (const rlim_t limit : {rlim_t{0}, rlim_t{1024}, rlim_t{8096 + 5000}}) {
    TavroTest::Launch launch = tavro(arguments, Output::File);
    launch.outputFile = path;
    launch.limits = {{RLIMIT_FSIZE, limit}};
    const Outcome o = run(launch);
    std::ifstream file(path, std::ios::binary);
    const std::string written((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_TRUE(written == report.substr(0, limit)) << limit << ": " << written.size() << " bytes";
    EXPECT_EQ(o.err, "tavro: <stdout>: commitBuffer: permission denied (File too large)\n") << limit;
    EXPECT_TRUE(exitedWith(o.status, 1)) << limit << ": " << shown(o);
  }
  std::remove(path.c_str());
}

}  // namespace
