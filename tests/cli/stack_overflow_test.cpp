#include "cli/stack_overflow.hpp"

#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "tests/cli/ending_in_child.hpp"
#include "tests/emulator.hpp"
#include "tests/sanitized_build.hpp"

namespace {

// The sanitizers guard the stack and catch segmentation faults themselves.
constexpr const char* sanitizersCatchFaults = "the sanitizers handle segmentation faults themselves";

// What standard error holds after a fault that is not disguised: nothing of
// the program's. An emulator that sees its program end by a signal says so
// there itself.
const char* const nothingReported =
    Emulator::present ? "^(qemu: uncaught target signal [0-9]+ \\([A-Za-z ]+\\) - core dumped\n)?$" : "^$";

volatile std::uintptr_t depthBound = UINTPTR_MAX;

// Deeper until the stack runs out; each frame touches its own bytes.
std::uintptr_t descend(std::uintptr_t depth) {
  volatile char frame[512];
  frame[depth % sizeof frame] = 1;
  return depth < depthBound ? descend(depth + 1) + static_cast<unsigned char>(frame[0]) : depth;
}

// Runs `fault` in a child whose stack overflow is caught; returns what
// reached its standard output.
std::string faultInChild(const TavroTest::Ending& ending, const std::function<void()>& fault) {
  return TavroTest::endInChild(ending, [&](Main::OutputStream& out) {
    Main::catchStackOverflow(out, "tool");
    fault();
  });
}

TEST(StackOverflow, EndsWithItsLineAfterStandardOutput) {
  if (SanitizedBuild::sanitized) GTEST_SKIP() << sanitizersCatchFaults;
  const std::string sent =
      faultInChild({"overflow", testing::ExitedWithCode(1), "^tool: stack overflow\n$"}, [] { descend(0); });
  EXPECT_EQ(sent, "For an expected value of ");
}

// Every other fault keeps its signal, and standard output is not sent.
TEST(StackOverflow, OtherFaultsAreNotDisguised) {
  if (SanitizedBuild::sanitized) GTEST_SKIP() << sanitizersCatchFaults;
  struct Case {
    const char* what;
    std::function<void()> fault;
    int signal;
  };
  const Case cases[] = {
      {"low address", [] { *reinterpret_cast<volatile int*>(depthBound & 64) = 1; }, SIGSEGV},
      {"page without access",
       [] {
         void* page = mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
         *static_cast<volatile int*>(page) = 1;
       },
       SIGSEGV},
      {"sent by a process", [] { kill(getpid(), SIGSEGV); }, SIGSEGV},
      {"bus error sent", [] { kill(getpid(), SIGBUS); }, SIGBUS},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(faultInChild({c.what, testing::KilledBySignal(c.signal), nothingReported}, c.fault), "") << c.what;
  }
}

}  // namespace
