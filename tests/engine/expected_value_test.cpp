/*
 * Follows an expected value from its parts to the whole: the chance of a face is the difference of
 * two neighbouring values of a distribution function, each roll reshapes that function, and
 * rollsEV sums face times chance over the listed faces. Doubles are compared exactly, so the cases
 * also fix the order of the arithmetic. A die holds its function and its face list separately,
 * which lets tests reverse, repeat or empty the list while the function stays the same.
 */
#include "engine/expected_value.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "cli/fair_die.hpp"
#include "engine/roll.hpp"

namespace {

using Tavro::Roll;
using Tavro::RollSequence;

constexpr Roll A = Roll::A;
constexpr Roll D = Roll::D;

TEST(RollText, Letters) {
  EXPECT_EQ(Tavro::show(Roll::A), "A");
  EXPECT_EQ(Tavro::show(Roll::D), "D");
  EXPECT_EQ(Tavro::show(Tavro::RollSequence{Roll::A, Roll::D, Roll::A}), "[A,D,A]");
  EXPECT_EQ(Tavro::show(Tavro::RollSequence{}), "[]");
}

// The faces 20 down to 1 with the fair d20's distribution function.
Tavro::Die reversedD20() {
  std::vector<int32_t> faces;
  for (int32_t x = 20; x >= 1; --x) faces.push_back(x);
  return Tavro::Die(Tavro::Cdf([](int32_t k) { return Main::dieCDF(20, k); }), Tavro::Faces(faces));
}

TEST(Pmf, Basic) {
  const Tavro::DistributionFunction d6 = [](int32_t k) { return Main::dieCDF(6, k); };
  EXPECT_EQ(Tavro::pmf(d6, 1), 0.16666666666666666);
  // Past the last face the function stays at 1, so the difference is 1 - 1.
  EXPECT_EQ(Tavro::pmf(d6, 7), 0.0);
  // 0.5 - 0.3333333333333333 rounds otherwise than the nearest double to 1/6.
  EXPECT_EQ(Tavro::pmf(d6, 3), 0.5 - 1.0 / 3.0);
}

TEST(Pmf, PointBelowWraps) {
  std::vector<int32_t> calls;
  const Tavro::DistributionFunction recording = [&](int32_t k) {
    calls.push_back(k);
    return k < 0 ? 0.25 : 0.75;
  };
  // The point below the smallest integer wraps to the largest, where the recorder answers 0.75, so
  // the result is negative.
  EXPECT_EQ(Tavro::pmf(recording, std::numeric_limits<int32_t>::min()), 0.25 - 0.75);
  EXPECT_EQ(calls, (std::vector<int32_t>{std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()}));
}

TEST(CdfTransform, TwoFacedDieThroughAThenD) {
  const Tavro::DistributionFunction d2 = [](int32_t k) { return Main::dieCDF(2, k); };
  const Tavro::DistributionFunction a = Tavro::cdfTransform(d2, A);
  const Tavro::DistributionFunction ad = Tavro::cdfTransforms(d2, {A, D});
  // At 1 the d2's function is 0.5. Advantage squares it to 0.25, and disadvantage then gives 1 -
  // 0.75 * 0.75 = 0.4375. The ends 0 and 1 stay fixed under both.
  const double atA[] = {0.0, 0.25, 1.0};
  const double atAD[] = {0.0, 0.4375, 1.0};
  for (int32_t x = 0; x <= 2; ++x) {
    EXPECT_EQ(a(x), atA[x]);
    EXPECT_EQ(Tavro::cdfTransform(d2, A, x), atA[x]);
    EXPECT_EQ(ad(x), atAD[x]);
    EXPECT_EQ(Tavro::cdfTransform(a, D, x), atAD[x]);
  }
  // An empty sequence leaves the function as it was.
  EXPECT_EQ(Tavro::cdfTransforms(d2, {})(1), 0.5);
}

// Disadvantage is 1 - (1 - c)^2 in that order; c * (2 - c) would give
// 0.18999999999999997 here.
TEST(CdfTransform, DisadvantageOperationOrder) {
  const Tavro::DistributionFunction tenth = [](int32_t) { return 0.1; };
  EXPECT_EQ(Tavro::cdfTransform(tenth, D, 0), 1.0 - 0.9 * 0.9);
  EXPECT_NE(Tavro::cdfTransform(tenth, D, 0), 0.1 * (2.0 - 0.1));
}

struct EVCase {
  int32_t n;
  RollSequence rolls;
  double expected;
};

TEST(RollsEV, FairDice) {
  // For a d2 with {A, D} the chance of a 1 is 0.4375, so the value is 0.4375 + 2 * 0.5625 =
  // 1.5625. With {D, A} that chance is 0.75 squared, 0.5625, which gives 1.4375: the order of the
  // rolls matters.
  const EVCase cases[] = {
      {1, {}, 1.0},
      {1, {A, D, D, A}, 1.0},
      {2, {}, 1.5},
      {2, {A}, 1.75},
      {2, {D}, 1.25},
      {2, {A, D}, 1.5625},
      {2, {D, A}, 1.4375},
      {2, {A, A}, 1.9375},
      {2, {D, D}, 1.0625},
      {6, {}, 3.5},
      {6, {A}, 4.472222222222222},
      {6, {D}, 2.5277777777777777},
      {6, {A, D}, 3.6998456790123453},
      {6, {D, A}, 3.3001543209876547},
      {20, {}, 10.5},
      {20, {A}, 13.825000000000001},
      {20, {D}, 7.175000000000001},
      {20, {A, D}, 11.166662500000001},
      {20, {D, A}, 9.833337499999999},
      {20, {A, A}, 16.4833375},
      {20, {D, D}, 4.5166625},
  };
  for (const EVCase& c : cases) {
    EXPECT_EQ(Tavro::rollsEV(Main::die(c.n), c.rolls), c.expected) << "d" << c.n << " " << Tavro::show(c.rolls);
  }
}

// The sum runs in list order: the same terms added from the top give other
// roundings.
TEST(RollsEV, ListOrder) {
  const Tavro::Die down = reversedD20();
  EXPECT_EQ(Tavro::rollsEV(down, {}), 10.5);
  // The same die listed upwards gives 13.825000000000001 here and 7.175000000000001 below.
  EXPECT_EQ(Tavro::rollsEV(down, {A}), 13.825);
  EXPECT_EQ(Tavro::rollsEV(down, {D}), 7.175);
}

TEST(RollsEV, ListedTwiceCountsTwice) {
  const Tavro::Die twice(Tavro::Cdf([](int32_t k) { return Main::dieCDF(2, k); }),
                         Tavro::Faces(std::vector<int32_t>{2, 2}));
  // Each listing of 2 adds 2 * 0.5, and face 1 adds nothing because it is not listed.
  EXPECT_EQ(Tavro::rollsEV(twice, {}), 2.0);
}

TEST(RollsEV, NoFacesConsultsNothing) {
  int calls = 0;
  const Tavro::Die none(Tavro::Cdf([&](int32_t) {
                          ++calls;
                          return 0.5;
                        }),
                        Tavro::Faces(std::vector<int32_t>{}));
  for (const RollSequence& rolls : {RollSequence{}, RollSequence{A, D}}) {
    const double ev = Tavro::rollsEV(none, rolls);
    EXPECT_EQ(ev, 0.0);
    // Negative zero compares equal to 0.0, so the sign needs its own check.
    EXPECT_FALSE(std::signbit(ev));
  }
  EXPECT_EQ(calls, 0);
  for (int32_t n : {0, -3}) EXPECT_EQ(Tavro::rollsEV(Main::die(n), {A}), 0.0);
}

}  // namespace
