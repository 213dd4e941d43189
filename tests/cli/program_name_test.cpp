/*
 * Checks that the program name is what follows the last slash of the first argument word, and that
 * it is empty when nothing follows or there is no word.
 */
#include "cli/program_name.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ProgramName, PartAfterTheLastSlash) {
  struct Case {
    const char* word;
    const char* name;
  };
  const Case cases[] = {
      {"./bin/tool", "tool"}, {"/usr/local/bin/tool", "tool"}, {"tool", "tool"}, {"dir/", ""}, {"/", ""}, {"", ""},
      {"a//b", "b"},          {"bin/t\xff%s", "t\xff%s"},  // raw bytes, never decoded or formatted
  };
  for (const Case& c : cases) {
    // The vector ends in a null pointer, as the one passed to main does.
    const char* argv[] = {c.word, nullptr};
    EXPECT_EQ(Main::programName(1, argv), c.name) << c.word;
  }
}

TEST(ProgramName, EmptyWithoutArgumentVector) {
  const char* argv[] = {nullptr};
  EXPECT_EQ(Main::programName(0, argv), "");
}

}  // namespace
