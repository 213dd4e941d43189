// How a run of the built program ends: program names, kinds of standard
// output, interrupts.
#include <signal.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/cli/child_process.hpp"

namespace {

using TavroTest::exitedWith;
using TavroTest::Output;
using TavroTest::opening;
using TavroTest::run;
using TavroTest::tavro;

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
      {"full device",
       Output::FullDevice,
       {"20", "12", "0.1"},
       "tavro: <stdout>: commitBuffer: resource exhausted (No space left on device)\n",
       1},
      {"full device", Output::FullDevice, {}, indexLine, 1},
      {"closed",
       Output::Closed,
       {"20", "12", "0.1"},
       "tavro: <stdout>: commitBuffer: invalid argument (Bad file descriptor)\n",
       1},
      {"closed", Output::Closed, {}, indexLine, 1},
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

// Standard output is flushed before the failure line is written: on one
// descriptor the line follows the writes done.
TEST(RunEnding, OutputFlushedBeforeTheFailureLine) {
  struct Case {
    const char* what;
    std::vector<std::string> arguments;
    std::string both;
  };
  const Case cases[] = {
      {"no arguments", {}, opening + indexLine},
      {"no faces", {"0"}, opening + std::string("0.0, ") + indexLine},
      {"out of reach", {"20", "25", "1"}, opening + std::string("tavro: no roll sequence comes within 1.0 of 25.0\n")},
      {"report", {"1", "1", "0"}, "For an expected value of 1.0, roll a d1.\n"},
  };
  for (const Case& c : cases) {
    const TavroTest::Outcome o = run(tavro(c.arguments, Output::SameAsError));
    EXPECT_EQ(o.err, c.both) << c.what;
    EXPECT_EQ(o.out, "") << c.what;
  }
}

// A failure line that cannot be written is lost; the status stays.
TEST(RunEnding, StandardErrorClosed) {
  struct Case {
    const char* what;
    Output output;
    std::vector<std::string> arguments;
    std::string out;
    int status;
  };
  const std::string line = "For an expected value of 1.0, roll a d1.\n";
  const Case cases[] = {
      {"report", Output::Pipe, {"1", "1", "0"}, line, 0},
      {"missing argument", Output::Pipe, {}, opening, 1},
      {"full device", Output::FullDevice, {"1", "1", "0"}, "", 1},
      {"both closed", Output::Closed, {}, "", 1},
  };
  for (const Case& c : cases) {
    TavroTest::Launch launch = tavro(c.arguments, c.output);
    launch.errorClosed = true;
    const TavroTest::Outcome o = run(launch);
    EXPECT_EQ(o.out, c.out) << c.what;
    EXPECT_EQ(o.err, "") << c.what;
    EXPECT_TRUE(exitedWith(o.status, c.status)) << c.what << " " << o.status;
  }
}

// The first expected value of this search alone walks 2^31 faces, and the
// search does not end soon after.
const std::vector<std::string> longSearch = {"2147483647", "1", "0"};

// Whether the interrupt comes before the main action has begun or in the
// middle of the search, it is raised there and the run ends by SIGINT after
// flushing the opening; a flush that fails then reports nothing.
TEST(RunEnding, InterruptEndsTheRunBySigint) {
  struct Case {
    const char* what;
    bool midSearch;
    Output output;
    std::string out;
  };
  const Case cases[] = {
      {"as soon as armed", false, Output::Pipe, opening},
      {"in the search", true, Output::Pipe, opening},
      {"in the search, full device", true, Output::FullDevice, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TavroTest::Launch launch = tavro(longSearch, c.output);
    launch.armingWatched = true;
    TavroTest::Child child(launch);
    ASSERT_NO_FATAL_FAILURE(child.waitUntilInterruptArmed());
    if (c.midSearch) {
      ASSERT_NO_FATAL_FAILURE(child.waitUntilBusy(10));
    }
    ASSERT_EQ(kill(child.pid(), SIGINT), 0);
    const TavroTest::Outcome o = child.finish();
    EXPECT_TRUE(killedByInterrupt(o.status)) << o.status;
    EXPECT_EQ(o.out, c.out);
    EXPECT_EQ(o.err, "");
  }
}

// The second interrupt meets SIGINT's default action, which may come before
// the first has flushed standard output.
TEST(RunEnding, SecondInterruptEndsTheRunAtOnce) {
  TavroTest::Launch launch = tavro(longSearch);
  launch.armingWatched = true;
  TavroTest::Child child(launch);
  ASSERT_NO_FATAL_FAILURE(child.waitUntilInterruptArmed());
  ASSERT_EQ(kill(child.pid(), SIGINT), 0);
  ASSERT_EQ(kill(child.pid(), SIGINT), 0);
  const TavroTest::Outcome o = child.finish();
  EXPECT_TRUE(killedByInterrupt(o.status)) << o.status;
  EXPECT_TRUE(o.out == opening || o.out.empty()) << o.out;
  EXPECT_EQ(o.err, "");
}

}  // namespace
