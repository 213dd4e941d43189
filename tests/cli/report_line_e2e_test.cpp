// The report line and the failures of the driver, through the built program.
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/cli/child_process.hpp"

namespace {

using TavroTest::opening;
using TavroTest::run;
using TavroTest::tavro;

// Brackets around each word keep an empty word or a space inside one visible in a failure message:
// {"20", "x"} shows as [20][x].
std::string show(const std::vector<std::string>& words) {
  std::string s;
  for (const std::string& w : words) s += "[" + w + "]";
  return s;
}

// The line for faces 20, target 12 and tolerance 0.1: 11.950295482874669 is about 0.05 from 12.
// Several cases share it because their words read as the same three values.
const std::string worked =
    "For an expected value of 11.950295482874669, roll a d20 with advantage with disadvantage with advantage with "
    "disadvantage with advantage with disadvantage with disadvantage with advantage.";

TEST(ReportLine, WholeLines) {
  struct Case {
    std::vector<std::string> arguments;
    std::string line;
  };
  // The plain die is taken when it is near enough, otherwise rolls are added: for 20, 13, 1 the
  // plain 10.5 is 2.5 away, while one advantage gives 13.825, within 1. Tolerance 0 asks for the
  // exact double. A d6 reaches 6.0 after eight advantages because the chance of staying at 5 or
  // below is then (5/6)^256, about 5e-21, too small to show beside 6. The count 2147483648 is one
  // past the largest 32-bit integer and wraps to a negative number, which leaves no faces and the
  // value 0.0.
  const Case cases[] = {
      {{"20", "10.5", "0"}, "For an expected value of 10.5, roll a d20."},
      {{"20", "13", "1"}, "For an expected value of 13.825000000000001, roll a d20 with advantage."},
      {{"20", "7", "0.5"}, "For an expected value of 7.175000000000001, roll a d20 with disadvantage."},
      {{"2", "1.75", "0"}, "For an expected value of 1.75, roll a d2 with advantage."},
      {{"2", "1.25", "0"}, "For an expected value of 1.25, roll a d2 with disadvantage."},
      {{"20", "12", "0.1"}, worked},
      {{"6", "4", "0.1"},
       "For an expected value of 3.985325266951735, roll a d6 with advantage with disadvantage with advantage with "
       "disadvantage with advantage with disadvantage."},
      {{"6", "6", "0"},
       "For an expected value of 6.0, roll a d6 with advantage with advantage with advantage with advantage with "
       "advantage with advantage with advantage with advantage."},
      {{"1", "1", "0"}, "For an expected value of 1.0, roll a d1."},
      {{"0", "0", "0"}, "For an expected value of 0.0, roll a d0."},
      {{"-3", "0", "1"}, "For an expected value of 0.0, roll a d-3."},
      {{"32", "17.6", "0.05"},
       "For an expected value of 17.566665649414063, roll a d32 with advantage with disadvantage."},
      {{"20", "NaN", "0"}, "For an expected value of 10.5, roll a d20."},
      {{"20", "12", "Infinity"}, "For an expected value of 10.5, roll a d20."},
      {{"20000000", "0", "1e300"}, "For an expected value of 1.0000000500000028e7, roll a d20000000."},
      {{"20", "10.5", "-0"}, "For an expected value of 10.5, roll a d20."},
      // The die is named after the value read, not the word typed.
      {{"0x14", "12", "0.1"}, worked},
      {{"(20)", "12", "0.1"}, worked},
      {{"2147483648", "0", "1"}, "For an expected value of 0.0, roll a d-2147483648."},
      // Words after the third are never looked at.
      {{"20", "12", "0.1", "extra", "words"}, worked},
      {{"20", "12", "0.1", "--help", "\xff"}, worked},
  };
  for (const Case& c : cases) {
    const TavroTest::Outcome o = run(tavro(c.arguments));
    EXPECT_EQ(o.out, c.line + "\n") << show(c.arguments);
    EXPECT_EQ(o.err, "") << show(c.arguments);
    // WEXITSTATUS means something only for a process that exited, so WIFEXITED is tested first.
    EXPECT_TRUE(WIFEXITED(o.status) && WEXITSTATUS(o.status) == 0) << show(c.arguments);
  }
}

// Each failure leaves on standard output the writes done before it, and ends
// with its message and status 1.
TEST(ReportLine, Failures) {
  // A die without faces has its value 0.0 written before the target is needed, so these runs leave
  // more output than a d20 that fails on the same argument.
  const std::string noFaces = std::string(opening) + "0.0, ";
  // A missing argument gives this message, one that is present but unreadable gives the next:
  // compare {"20"} with {"20", "x"}.
  const std::string index = "Prelude.!!: index too large";
  const std::string parse = "Prelude.read: no parse";
  struct Case {
    std::vector<std::string> arguments;
    std::string out;
    std::string message;
  };
  // Arguments fail in order, so {"20", "x"} reports the unreadable target and not the missing
  // tolerance. Out of reach covers 25 for a d20, whose highest face is 5 away, and a negative
  // tolerance, which even a distance of 0 does not meet. The target 12.3 lies between the lowest
  // and highest face, so that run ends at the limit on layers instead.
  const Case cases[] = {
      {{}, opening, index},
      {{"x"}, opening, parse},
      {{"x", "12"}, opening, parse},
      {{"2.5", "12", "0.1"}, opening, parse},
      {{"--help"}, opening, parse},
      {{"20"}, opening, index},
      {{"20", "12"}, opening, index},
      {{"20", "x"}, opening, parse},
      {{"20", "x", "y"}, opening, parse},
      {{"20", "12", "-h"}, opening, parse},
      // The target and the tolerance are both read, whatever the target.
      {{"20", "NaN"}, opening, index},
      {{"20", "NaN", "x"}, opening, parse},
      {{"0"}, noFaces, index},
      {{"-3", "x", "1"}, noFaces, parse},
      {{"0", "1"}, noFaces, index},
      {{"0", "1", "x"}, noFaces, parse},
      // No roll sequence comes within the tolerance.
      {{"20", "25", "1"}, opening, "no roll sequence comes within 1.0 of 25.0"},
      {{"1", "2", "0.5"}, opening, "no roll sequence comes within 0.5 of 2.0"},
      {{"0", "1", "0.5"}, noFaces, "no roll sequence comes within 0.5 of 1.0"},
      {{"20", "10.5", "-1"}, opening, "no roll sequence comes within -1.0 of 10.5"},
      {{"20", "Infinity", "5"}, opening, "no roll sequence comes within 5.0 of Infinity"},
      {{"20", "12.3", "0"}, opening, "no roll sequence of at most 1000000 layers comes within 0.0 of 12.3"},
  };
  for (const Case& c : cases) {
    const TavroTest::Outcome o = run(tavro(c.arguments));
    EXPECT_EQ(o.out, c.out) << show(c.arguments);
    EXPECT_EQ(o.err, "tavro: " + c.message + "\n") << show(c.arguments);
    EXPECT_TRUE(WIFEXITED(o.status) && WEXITSTATUS(o.status) == 1) << show(c.arguments);
  }
}

// The locale's encoding decodes the arguments: C2 A0 is white space in UTF-8
// and two undecodable bytes in ASCII.
TEST(ReportLine, ArgumentsDecodedInTheLocale) {
  struct Case {
    const char* locale;
    std::string out;
    std::string err;
  };
  // In UTF-8 the first word reads as 20 followed by white space, which is accepted, so the whole
  // line appears. In the C locale the two bytes spoil the number, and only the opening has been
  // written by then.
  const Case cases[] = {
      {"C.UTF-8", worked + "\n", ""},
      {"C", opening, "tavro: Prelude.read: no parse\n"},
  };
  for (const Case& c : cases) {
    TavroTest::Launch launch = tavro({"20\xc2\xa0", "12", "0.1"});
    // The locale is part of the launch, so it has to be set before the launch is run.
    launch.locale = c.locale;
    const TavroTest::Outcome o = run(launch);
    EXPECT_EQ(o.out, c.out) << c.locale;
    EXPECT_EQ(o.err, c.err) << c.locale;
  }
}

}  // namespace
