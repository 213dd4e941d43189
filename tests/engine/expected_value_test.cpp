#include "engine/roll.hpp"

#include <gtest/gtest.h>

namespace {

using Tavro::Roll;

TEST(RollText, Letters) {
  EXPECT_EQ(Tavro::show(Roll::A), "A");
  EXPECT_EQ(Tavro::show(Roll::D), "D");
  EXPECT_EQ(Tavro::show(Tavro::RollSequence{Roll::A, Roll::D, Roll::A}), "[A,D,A]");
  EXPECT_EQ(Tavro::show(Tavro::RollSequence{}), "[]");
}

}  // namespace
