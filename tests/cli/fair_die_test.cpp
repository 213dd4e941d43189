/*
 * Checks a die's cumulative distribution, its block form and its range of faces, mostly at the
 * edges of int32_t. Doubles are compared for exact equality, so a change in how the quotient is
 * computed or rounded can fail here. Ranges are walked through collect when small and judged by
 * their bounds when huge.
 */
#include "cli/fair_die.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace {

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

// Stores four bytes a face, so it suits short ranges only: the faces of the largest die would take
// about 8 GiB.
std::vector<int32_t> collect(const Tavro::Faces& faces) {
  std::vector<int32_t> out;
  faces.forEach([&](int32_t x) { out.push_back(x); });
  return out;
}

TEST(DieCDF, Basic) {
  struct Case {
    int32_t n, k;
    double expected;
  };
  // From 1 to n the value is k / n, so 19 of 20 gives 0.95; below that it is 0 and above it 1,
  // even for k at either end of int32_t.
  const Case cases[] = {
      {20, -1, 0.0},     {20, 0, 0.0},      {20, 1, 0.05},     {20, 19, 0.95}, {20, 20, 1.0},
      {20, 21, 1.0},     {3, 1, 1.0 / 3.0}, {3, 2, 2.0 / 3.0}, {3, 3, 1.0},    {3, 4, 1.0},
      {1, 0, 0.0},       {1, 1, 1.0},       {1, kMax, 1.0},    {1, kMin, 0.0}, {kMax, 1, 4.656612875245797e-10},
      {kMax, kMax, 1.0},
  };
  for (const Case& c : cases) EXPECT_EQ(Main::dieCDF(c.n, c.k), c.expected) << c.n << " " << c.k;
}

TEST(DieCDF, NoFacesIsAStepAtOne) {
  for (int32_t n : {0, -3, kMin}) {
    for (int32_t k : {kMin, -3, -1, 0}) {
      EXPECT_EQ(Main::dieCDF(n, k), 0.0);
      // -0.0 compares equal to 0.0, so the line above would accept it; a plain 0 / -3.0 would give
      // just that.
      EXPECT_FALSE(std::signbit(Main::dieCDF(n, k)));
    }
    for (int32_t k : {1, 2, kMax}) EXPECT_EQ(Main::dieCDF(n, k), 1.0);
  }
}

// The die's block form must give the same doubles as the point form.
TEST(DieCDF, BlockMatchesPoints) {
  for (int32_t n : {-3, 0, 1, 3, 20, kMax}) {
    const Tavro::Die d = Main::die(n);
    // The starts put blocks below, across and above the faces: 18 covers 18 to 22, past the top of
    // a d20. kMax - 4 is the highest start whose fifth point, kMax, does not overflow.
    for (int32_t first : {-5, 0, 1, 2, 18, kMax - 4}) {
      std::vector<double> block(5);
      d.cdf.block(first, block);
      for (int32_t i = 0; i < 5; ++i)
        EXPECT_EQ(block[static_cast<size_t>(i)], Main::dieCDF(n, first + i)) << n << " " << first + i;
    }
  }
}

TEST(DieRange, MinAndMax) {
  for (int32_t n : {0, -3, kMin}) EXPECT_TRUE(collect(Main::dieRange(n)).empty());
  EXPECT_EQ(collect(Main::dieRange(1)), std::vector<int32_t>{1});
  EXPECT_EQ(collect(Main::dieRange(2)), (std::vector<int32_t>{1, 2}));
  // The largest die is walked without wrapping and without being stored.
  const Tavro::Faces big = Main::dieRange(kMax);
  EXPECT_EQ(big.size(), int64_t{kMax});
  EXPECT_TRUE(big.isRun());
  EXPECT_EQ(big.run().first, 1);
  EXPECT_EQ(big.run().last, kMax);
}

TEST(DieRange, WalkEndsAtTheTopOfTheRange) {
  // A run that ends at INT32_MAX stops there instead of wrapping.
  const Tavro::Faces top = Tavro::Faces::ascending(kMax - 2, kMax);
  EXPECT_EQ(collect(top), (std::vector<int32_t>{kMax - 2, kMax - 1, kMax}));
}

TEST(Die, FacesOfSmallDice) {
  EXPECT_TRUE(Main::die(0).faces.empty());
  EXPECT_TRUE(Main::die(-3).faces.empty());
  EXPECT_EQ(collect(Main::die(1).faces), std::vector<int32_t>{1});
  EXPECT_EQ(Main::die(20).cdf(20), 1.0);
}

}  // namespace
