// The fast search against the literal one: the same verdict, the same
// sequence and the same expected value to the bit.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "cli/fair_die.hpp"
#include "engine/compound_distribution.hpp"
#include "engine/expected_value.hpp"
#include "engine/literal_search.hpp"
#include "engine/search.hpp"

namespace {

using Tavro::Roll;
using Tavro::RollSequence;
using Tavro::Verdict;

constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

struct NamedDie {
  std::string name;
  Tavro::Die die;
};

// Dice whose faces are an explicit list: out of order, repeated, negative,
// one at -2147483648 whose point below wraps to 2147483647, and one whose
// values settle at its faces long before they settle below them.
std::vector<NamedDie> listDice() {
  const Tavro::Cdf d2([](int32_t k) { return Main::dieCDF(2, k); });
  const Tavro::Cdf d20([](int32_t k) { return Main::dieCDF(20, k); });
  std::vector<int32_t> down;
  for (int32_t x = 20; x >= 1; --x) down.push_back(x);
  const Tavro::Cdf lopsided([](int32_t k) { return k < -2 ? 0.0 : k < 0 ? 0.125 : k < 3 ? 0.375 : k < 7 ? 0.5 : 1.0; });
  const Tavro::Cdf wrapped([](int32_t k) { return k == kMin ? 0.25 : k < 0 ? 0.5 : k < 5 ? 0.75 : 1.0; });
  return {
      {"d20 down", Tavro::Die(d20, Tavro::Faces(down))},
      {"lopsided", Tavro::Die(lopsided, Tavro::Faces(std::vector<int32_t>{3, -2, 3, 0, 7, 9}))},
      {"wrapped", Tavro::Die(wrapped, Tavro::Faces(std::vector<int32_t>{kMin, 4, 5, -1}))},
      {"top of d2", Tavro::Die(d2, Tavro::Faces(std::vector<int32_t>{2}))},
  };
}

std::vector<NamedDie> sweepDice() {
  std::vector<NamedDie> dice;
  for (int32_t n : {-3, 0, 1, 2, 3, 6, 7, 20, 32, 100}) dice.push_back({"d" + std::to_string(n), Main::die(n)});
  for (NamedDie& d : listDice()) dice.push_back(std::move(d));
  // A run starting at -2147483648: its first point wraps.
  dice.push_back({"low run", Tavro::Die(Tavro::Cdf([](int32_t k) { return k == kMin + 1 ? 0.5 : k == kMin ? 0.25 : 1.0; }),
                                        Tavro::Faces::ascending(kMin, kMin + 2))});
  return dice;
}

Tavro::Deferred constant(double v) {
  return [v] { return v; };
}

void expectSameSearch(const NamedDie& d, double target, double tolerance, Tavro::SearchBounds bounds) {
  const Tavro::SearchResult literal = Tavro::literalRollSequence(d.die, constant(target), constant(tolerance), bounds.layers);
  const Tavro::SearchResult fast = Tavro::rollSequence(d.die, target, tolerance, bounds);
  const std::string label = d.name + " " + std::to_string(target) + " " + std::to_string(tolerance) + " stored up to " +
                            std::to_string(bounds.storedPoints);
  ASSERT_EQ(fast.verdict, literal.verdict) << label;
  EXPECT_EQ(Tavro::show(fast.rolls), Tavro::show(literal.rolls)) << label;
  if (literal.verdict == Verdict::Accepted) {
    EXPECT_EQ(std::bit_cast<uint64_t>(fast.expectedValue), std::bit_cast<uint64_t>(literal.expectedValue)) << label;
  }
}

// Targets across each die's reach and beyond it, the plain expected value
// itself, and the infinities and NaN; tolerances from generous to negative.
// The small layer bound keeps the literal search cheap and makes cases that
// never come within 0 of the target end at the bound.
TEST(SearchEquivalence, Sweep) {
  const double tolerances[] = {1.0, 0.1, 1e-3, 1e-9, 0.0, -0.0, -1.0, inf, nan};
  for (const NamedDie& d : sweepDice()) {
    const double plain = Tavro::rollsEV(d.die, {});
    std::vector<double> targets = {plain, inf, -inf, nan};
    for (double t = -4.0; t <= 104.0; t += 6.75) targets.push_back(t);
    for (double target : targets) {
      for (double tolerance : tolerances) {
        expectSameSearch(d, target, tolerance, {.layers = 40});
        expectSameSearch(d, target, tolerance, {.layers = 40, .storedPoints = 0});
      }
    }
  }
}

// Runs to where the values settle: d20 needs 14 layers of A to reach it.
TEST(SearchEquivalence, UntilSettled) {
  for (const NamedDie& d : sweepDice()) {
    for (double target : {25.0, -3.0, 6.5}) {
      expectSameSearch(d, target, 0.0, {.layers = 60});
      expectSameSearch(d, target, 0.0, {.layers = 60, .storedPoints = 0});
    }
  }
}

// Several passes of a few thousand faces each, so that the chunks' shared
// points are carried across.
TEST(SearchEquivalence, ManyChunks) {
  const NamedDie d{"d10001", Main::die(10001)};
  for (double target : {6000.0, 2500.5, 5001.0}) {
    expectSameSearch(d, target, 0.5, {.layers = 12});
    expectSameSearch(d, target, 0.5, {.layers = 12, .storedPoints = 0});
  }
}

// A fair die above the storage budget takes the unstored path.
TEST(SearchEquivalence, AboveStorageBudget) {
  const int32_t n = int32_t{1} << 22;
  static_assert(int64_t{1 << 22} + 1 > Tavro::storedPointBudget);
  const NamedDie d{"d4194304", Main::die(n)};
  // [] and [A] miss 2.25e6 by more than 1e5, [A, D] comes within it.
  expectSameSearch(d, 2.25e6, 1e5, {});
  EXPECT_EQ(Tavro::show(Tavro::rollSequence(d.die, 2.25e6, 1e5).rolls), "[A,D]");
}

// Layer by layer, along sequences the greedy search does not make, the
// incremental distribution gives rollsEV to the bit, stored or not.
TEST(CompoundDistribution, MatchesRollsEV) {
  const RollSequence layers = {Roll::A, Roll::A, Roll::D, Roll::A, Roll::D, Roll::D, Roll::D, Roll::A, Roll::A, Roll::D};
  std::vector<NamedDie> dice = listDice();
  dice.push_back({"d20", Main::die(20)});
  dice.push_back({"d10001", Main::die(10001)});
  const Tavro::Poll none;
  for (const NamedDie& d : dice) {
    for (int64_t storedPoints : {Tavro::storedPointBudget, int64_t{0}}) {
      Tavro::CompoundDistribution g(d.die, storedPoints, none);
      for (std::size_t k = 0;; ++k) {
        EXPECT_EQ(std::bit_cast<uint64_t>(g.expectedValue()), std::bit_cast<uint64_t>(Tavro::rollsEV(d.die, g.layers())))
            << d.name << " " << Tavro::show(g.layers()) << " stored up to " << storedPoints;
        if (k == layers.size()) break;
        g.addLayer(layers[k]);
      }
    }
  }
}

}  // namespace
