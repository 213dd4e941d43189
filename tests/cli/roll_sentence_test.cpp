/*
 * Checks the wording of a roll sequence: after the die's name each roll adds "with" and its long
 * name, in sequence order, and a full stop ends the sentence.
 */
#include "cli/roll_sentence.hpp"

#include <gtest/gtest.h>

namespace {

using Tavro::Roll;

TEST(LongName, Words) {
  EXPECT_EQ(Main::longName(Roll::A), "advantage");
  EXPECT_EQ(Main::longName(Roll::D), "disadvantage");
}

TEST(PrettyPrint, Sentences) {
  struct Case {
    const char* name;
    Tavro::RollSequence rolls;
    const char* sentence;
  };
  // The name is used as given, even when empty. The last two cases differ only in order, so
  // walking the rolls backwards would fail.
  const Case cases[] = {
      {"d20", {}, "roll a d20."},
      {"d-3", {}, "roll a d-3."},
      {"", {}, "roll a ."},
      {"d6", {Roll::D, Roll::D}, "roll a d6 with disadvantage with disadvantage."},
      {"d20", {Roll::A, Roll::D}, "roll a d20 with advantage with disadvantage."},
      {"d20", {Roll::D, Roll::A}, "roll a d20 with disadvantage with advantage."},
  };
  for (const Case& c : cases) EXPECT_EQ(Main::prettyPrint(c.name, c.rolls), c.sentence);
}

TEST(PrettyPrint, WorkedExampleLength) {
  const Tavro::RollSequence rolls = {Roll::A, Roll::D, Roll::A, Roll::D, Roll::A, Roll::D, Roll::D, Roll::A};
  const std::string s = Main::prettyPrint("d20", rolls);
  EXPECT_EQ(s,
            "roll a d20 with advantage with disadvantage with advantage with disadvantage with advantage with "
            "disadvantage with disadvantage with advantage.");
  // 10 for "roll a d20", 4 times 15 and 4 times 18 for the rolls, 1 for the full stop.
  EXPECT_EQ(s.size(), 143u);
}

}  // namespace
