// How a run of the built program ends: program names, kinds of standard
// output, interrupts.
#include <signal.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/cli/child_process.hpp"

namespace {

using TavroTest::Output;
using TavroTest::opening;
using TavroTest::run;
using TavroTest::tavro;

bool exitedWith(int status, int code) { return WIFEXITED(status) && WEXITSTATUS(status) == code; }
bool killedByInterrupt(int status) { return WIFSIGNALED(status) && WTERMSIG(status) == SIGINT; }

const std::string indexLine = "tavro: Prelude.!!: index too large\n";

TEST(RunEnding, ProgramNameFromTheFirstWord) {
  struct Case {
    std::vector<std::string> argv;
    const char* head;
  };
  const Case cases[] = {
      {{"./bin/tool"}, "tool: "},
      {{"tool"}, "tool: "},
      {{"/usr/local/bin/"}, ": "},
      {{""}, ": "},
      {{}, ": "},  // the system passes one empty word, or none
  };
  for (const Case& c : cases) {
    const TavroTest::Outcome o = run({c.argv});
    const std::string word = c.argv.empty() ? "no word" : c.argv[0];
    EXPECT_EQ(o.out, opening) << word;
    EXPECT_EQ(o.err, std::string(c.head) + "Prelude.!!: index too large\n") << word;
    EXPECT_TRUE(exitedWith(o.status, 1)) << word;
  }
}

TEST(RunEnding, StandardOutputThatFails) {
  struct Case {
    const char* what;
    Output output;
    std::vector<std::string> arguments;
    std::string err;
    int status;
  };
  const Case cases[] = {
      // The report that never reached its file is a failure; one that could
      // not be sent because the argument failed leaves that failure's line.
      {"full device", Output::FullDevice, {"20", "12", "0.1"},
       "tavro: <stdout>: commitBuffer: resource exhausted (No space left on device)\n", 1},
      {"full device", Output::FullDevice, {}, indexLine, 1},
      {"closed", Output::Closed, {"20", "12", "0.1"},
       "tavro: <stdout>: commitBuffer: invalid argument (Bad file descriptor)\n", 1},
      // A reader that has gone is no failure of the program's.
      {"reader gone", Output::ReaderGone, {"20", "12", "0.1"}, "", 0},
      {"reader gone", Output::ReaderGone, {}, indexLine, 1},
  };
  for (const Case& c : cases) {
    const TavroTest::Outcome o = run(tavro(c.arguments, c.output));
    EXPECT_EQ(o.err, c.err) << c.what;
    EXPECT_TRUE(exitedWith(o.status, c.status)) << c.what << " " << o.status;
  }
}

// The first expected value of this search alone walks 2^31 faces, and the
// search does not end soon after.
const std::vector<std::string> longSearch = {"2147483647", "1", "0"};

// Whether the interrupt comes before the main action has begun or in the
// middle of the search, it is raised there and the run ends by SIGINT after
// flushing the opening.
TEST(RunEnding, InterruptEndsTheRunBySigint) {
  for (const bool midSearch : {false, true}) {
    SCOPED_TRACE(midSearch ? "in the search" : "as soon as armed");
    TavroTest::Child child(tavro(longSearch));
    ASSERT_NO_FATAL_FAILURE(child.waitUntilInterruptArmed());
    if (midSearch) {
      ASSERT_NO_FATAL_FAILURE(child.waitUntilBusy(10));
    }
    ASSERT_EQ(kill(child.pid(), SIGINT), 0);
    const TavroTest::Outcome o = child.finish();
    EXPECT_TRUE(killedByInterrupt(o.status)) << o.status;
    EXPECT_EQ(o.out, opening);
    EXPECT_EQ(o.err, "");
  }
}

// The second interrupt meets SIGINT's default action, which may come before
// the first has flushed standard output.
TEST(RunEnding, SecondInterruptEndsTheRunAtOnce) {
  TavroTest::Child child(tavro(longSearch));
  ASSERT_NO_FATAL_FAILURE(child.waitUntilInterruptArmed());
  ASSERT_EQ(kill(child.pid(), SIGINT), 0);
  ASSERT_EQ(kill(child.pid(), SIGINT), 0);
  const TavroTest::Outcome o = child.finish();
  EXPECT_TRUE(killedByInterrupt(o.status)) << o.status;
  EXPECT_TRUE(o.out == opening || o.out.empty()) << o.out;
  EXPECT_EQ(o.err, "");
}

}  // namespace
