// The fast search against the literal one: the same verdict, the same
// sequence and the same expected value to the bit.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <utility>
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
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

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
  dice.push_back({"low run", Tavro::Die(Tavro::Cdf([](int32_t k) {
                                          return k == kMin + 1 ? 0.5 : k == kMin ? 0.25 : 1.0;
                                        }),
                                        Tavro::Faces::ascending(kMin, kMin + 2))});
  return dice;
}

Tavro::Deferred constant(double v) {
  return [v] { return v; };
}

std::string text(double v) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.17g", v);
  return buffer;
}

// How the fast search keeps its values: stored from the start or never,
// stored once few enough faces are left in play, and chunks that split the
// faces in play at many places.
struct Shape {
  int64_t storedPoints;
  int64_t facesPerChunk;
};
const std::vector<Shape> allShapes = {
    {Tavro::storedPointBudget, Tavro::defaultFacesPerChunk},
    {0, Tavro::defaultFacesPerChunk},
    {0, 3},
    {24, 5},
    {300, 64},
};

// The literal search once, the fast one in each shape: the same verdict, the
// same sequence and, when accepted, the same expected value to the bit.
void expectSameSearch(const NamedDie& d, double target, double tolerance, int64_t layers,
                      const std::vector<Shape>& shapes = allShapes) {
  const Tavro::SearchResult literal = Tavro::literalRollSequence(d.die, constant(target), constant(tolerance), layers);
  for (const Shape& shape : shapes) {
    const Tavro::SearchBounds bounds{
        .layers = layers, .storedPoints = shape.storedPoints, .facesPerChunk = shape.facesPerChunk};
    const Tavro::SearchResult fast = Tavro::rollSequence(d.die, target, tolerance, bounds);
    const std::string label = d.name + " " + text(target) + " " + text(tolerance) + " up to " + std::to_string(layers) +
                              " layers, stored up to " + std::to_string(shape.storedPoints) + " points, chunks of " +
                              std::to_string(shape.facesPerChunk);
    ASSERT_EQ(fast.verdict, literal.verdict) << label;
    EXPECT_EQ(Tavro::show(fast.rolls), Tavro::show(literal.rolls)) << label;
    if (literal.verdict == Verdict::Accepted) {
      EXPECT_EQ(std::bit_cast<uint64_t>(fast.expectedValue), std::bit_cast<uint64_t>(literal.expectedValue)) << label;
    }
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
        expectSameSearch(d, target, tolerance, 40);
      }
    }
  }
}

// Runs to where the values settle: d20 needs 14 layers of A to reach it.
TEST(SearchEquivalence, UntilSettled) {
  for (const NamedDie& d : sweepDice()) {
    for (double target : {25.0, -3.0, 6.5}) {
      expectSameSearch(d, target, 0.0, 60);
    }
  }
}

// Several passes of a few thousand faces each, so that the chunks' shared
// points are carried across.
TEST(SearchEquivalence, ManyChunks) {
  const NamedDie d{"d10001", Main::die(10001)};
  for (double target : {6000.0, 2500.5, 5001.0}) {
    expectSameSearch(d, target, 0.5, 12);
  }
}

// A fair die above the storage budget takes the unstored path.
TEST(SearchEquivalence, AboveStorageBudget) {
  const int32_t n = int32_t{1} << 22;
  static_assert(int64_t{1 << 22} + 1 > Tavro::storedPointBudget);
  const NamedDie d{"d4194304", Main::die(n)};
  // [] and [A] miss 2.25e6 by more than 1e5, [A, D] comes within it.
  expectSameSearch(d, 2.25e6, 1e5, Tavro::layerBound, {{Tavro::storedPointBudget, Tavro::defaultFacesPerChunk}});
  EXPECT_EQ(Tavro::show(Tavro::rollSequence(d.die, 2.25e6, 1e5).rolls), "[A,D]");
}

// The top faces of the 32-bit range, the last of them 2147483647, with the
// fair die's own distribution function for that many faces (block form
// included) and with one that rises over these faces alone.
std::vector<NamedDie> topDice() {
  constexpr int32_t count = 3000;
  constexpr int32_t first = kMax - (count - 1);
  const Tavro::Cdf rising(
      [](int32_t k) { return k < first ? 0.0 : static_cast<double>(int64_t{k} - first + 1) / count; });
  return {
      {"top of d2147483647", Tavro::Die(Main::die(kMax).cdf, Tavro::Faces::ascending(first, kMax))},
      {"top run", Tavro::Die(rising, Tavro::Faces::ascending(first, kMax))},
  };
}

// The only values still in motion lie at the edge of the faces in play (below
// the lowest face; below a listed face), and acceptance comes only after they
// have moved on: the search must not take such a die for settled.
TEST(SearchEquivalence, MovingOnlyAtTheEdge) {
  const Tavro::Cdf listed([](int32_t k) { return k == 4 ? 0.5 : k < 0 ? 0.0 : 1.0; });
  const NamedDie dice[] = {
      {"moving below",
       Tavro::Die(Tavro::Cdf([](int32_t k) { return k <= 0 ? 0.5 : 1.0; }), Tavro::Faces::ascending(1, 3))},
      {"moving below a listed face", Tavro::Die(listed, Tavro::Faces(std::vector<int32_t>{2, 5, 3}))},
  };
  for (const NamedDie& d : dice) {
    for (double target : {0.9, 1.2, 4.0}) expectSameSearch(d, target, 0.01, 40);
  }
}

// Windows that close in on the last face: no position or point past
// 2147483647 is formed.
TEST(SearchEquivalence, TopOfTheRange) {
  for (const NamedDie& d : topDice()) {
    for (double target : {kMax - 0.3, kMax - 1.5, kMax - 1500.25, static_cast<double>(kMax)}) {
      for (double tolerance : {0.0, 1e-3}) expectSameSearch(d, target, tolerance, 30);
    }
  }
}

// A fixed-seed source of random cases. It maps the generator's raw bits
// itself, so that every standard library draws the same cases.
class Draw {
 public:
  explicit Draw(uint64_t seed) : rng_(seed) {}
  uint64_t below(uint64_t n) { return rng_() % n; }
  bool oneIn(uint64_t n) { return below(n) == 0; }
  double unit() { return static_cast<double>(rng_() >> 11) * 0x1p-53; }  // in [0, 1)
  // From 1 to 2^bits, spread over the orders of magnitude.
  int32_t size(int bits) {
    return 1 + static_cast<int32_t>(below(uint64_t{1} << below(static_cast<uint64_t>(bits) + 1)));
  }
  template <class T, std::size_t n>
  T among(const T (&values)[n]) {
    return values[below(n)];
  }

 private:
  std::mt19937_64 rng_;
};

// Values in runs of exact 0.0, -0.0 and 1.0, which no layer changes, and of
// values between them; wild ones may fall outside [0, 1] and need not rise,
// the others are sorted into a rising distribution function.
std::vector<double> runsOfValues(Draw& draw, std::size_t count, bool wild) {
  std::vector<double> values;
  while (values.size() < count) {
    const std::size_t run = 1 + static_cast<std::size_t>(draw.below(count / 4 + 1));
    const int kind = static_cast<int>(draw.below(wild ? 6 : 4));
    const double fixed[] = {0.0, -0.0, 1.0};
    const double outside[] = {1.5, -0.25};
    for (std::size_t i = 0; i < run && values.size() < count; ++i) {
      values.push_back(kind < 3 ? fixed[kind] : kind == 3 ? draw.unit() : draw.among(outside));
    }
  }
  if (!wild) std::sort(values.begin(), values.end());
  return values;
}

// The values at first, first + 1, ... from a table, `outside` elsewhere (so
// also at the point below -2147483648, which wraps to 2147483647).
Tavro::Cdf tableCdf(int32_t first, std::vector<double> values, double outsideBelow, double outsideAbove) {
  const auto table = std::make_shared<const std::vector<double>>(std::move(values));
  return Tavro::Cdf([=](int32_t k) {
    const int64_t i = int64_t{k} - first;
    if (i < 0) return outsideBelow;
    if (i >= static_cast<int64_t>(table->size())) return outsideAbove;
    return (*table)[static_cast<std::size_t>(i)];
  });
}

struct RandomCase {
  NamedDie die;
  double lowest;  // the lowest and highest face
  double highest;
};

RandomCase randomDie(Draw& draw) {
  const bool wild = draw.oneIn(2);
  const char* shape = wild ? "wild" : "rising";
  const double low = wild ? draw.among({0.0, -0.0, 1.0, 0.5}) : 0.0;
  const double high = wild ? draw.among({0.0, 1.0, 0.5}) : 1.0;
  switch (draw.below(4)) {
    case 0: {
      const int32_t n = draw.size(12);
      return {{"d" + std::to_string(n), Main::die(n)}, 1.0, static_cast<double>(n)};
    }
    case 1:
    case 2: {
      // A run of faces, now and then at either end of the 32-bit range.
      const int32_t count = draw.size(11);
      const int where = static_cast<int>(draw.below(8));
      const int32_t first = where == 0   ? kMin
                            : where == 1 ? kMax - (count - 1)
                                         : static_cast<int32_t>(draw.below(201)) - 100;
      const int32_t last = static_cast<int32_t>(int64_t{first} + count - 1);
      // The table starts at the point below the first face, or at the first
      // face itself where that point wraps.
      const int32_t tableFirst = where == 0 ? first : first - 1;
      std::vector<double> values = runsOfValues(draw, static_cast<std::size_t>(count) + 1, wild);
      Tavro::Cdf cdf = tableCdf(tableFirst, std::move(values), low, high);
      return {{std::string(shape) + " run " + std::to_string(first) + ".." + std::to_string(last),
               Tavro::Die(std::move(cdf), Tavro::Faces::ascending(first, last))},
              static_cast<double>(first),
              static_cast<double>(last)};
    }
    default: {
      // A list: any order, repeats, negative faces.
      const int32_t span = draw.size(9);
      const int32_t lowest = static_cast<int32_t>(draw.below(101)) - 50;
      std::vector<int32_t> faces(static_cast<std::size_t>(draw.size(8)));
      for (int32_t& x : faces) x = lowest + static_cast<int32_t>(draw.below(static_cast<uint64_t>(span)));
      const auto [lo, hi] = std::minmax_element(faces.begin(), faces.end());
      const double range[] = {static_cast<double>(*lo), static_cast<double>(*hi)};
      Tavro::Cdf cdf = tableCdf(lowest - 1, runsOfValues(draw, static_cast<std::size_t>(span) + 1, wild), low, high);
      return {{std::string(shape) + " list of " + std::to_string(faces.size()) + " from " + std::to_string(lowest),
               Tavro::Die(std::move(cdf), Tavro::Faces(std::move(faces)))},
              range[0],
              range[1]};
    }
  }
}

double randomTarget(Draw& draw, const RandomCase& c) {
  const double lo = c.lowest;
  const double hi = c.highest;
  switch (draw.below(10)) {
    case 0:
      return Tavro::rollsEV(c.die.die, {});
    case 1:
      return lo + static_cast<double>(draw.below(static_cast<uint64_t>(hi - lo) + 1));
    case 2:
      return draw.oneIn(2) ? hi + 3.0 * draw.unit() : lo - 3.0 * draw.unit();
    case 3:
      return draw.among({inf, -inf, nan});
    default:
      return lo - 1.0 + (hi - lo + 2.0) * draw.unit();
  }
}

double randomTolerance(Draw& draw, const RandomCase& c) {
  switch (draw.below(10)) {
    case 0:
      return 0.0;
    case 1:
      return draw.oneIn(2) ? -0.0 : -draw.unit();
    case 2:
      return (c.highest - c.lowest) * draw.unit();
    case 3:
      return draw.oneIn(2) ? inf : nan;
    default:
      return std::ldexp(0.5 + draw.unit() / 2.0, -static_cast<int>(draw.below(40)));
  }
}

// Random dice (fair, rising, wild; runs and lists), targets and tolerances,
// the cases that are never accepted included. The layer bound stays small so
// that the literal search ends.
TEST(SearchEquivalence, RandomCases) {
  Draw draw(20240611);
  for (int i = 0; i < 1000; ++i) {
    const RandomCase c = randomDie(draw);
    const double target = randomTarget(draw, c);
    const double tolerance = randomTolerance(draw, c);
    const int64_t layers = 1 + static_cast<int64_t>(draw.below(32));
    expectSameSearch(c.die, target, tolerance, layers);
  }
}

// Layer by layer, along sequences the greedy search does not make, the
// incremental distribution gives rollsEV to the bit in every shape.
TEST(CompoundDistribution, MatchesRollsEV) {
  const RollSequence layers = {Roll::A, Roll::A, Roll::D, Roll::A, Roll::D,
                               Roll::D, Roll::D, Roll::A, Roll::A, Roll::D};
  std::vector<NamedDie> dice = listDice();
  dice.push_back({"d20", Main::die(20)});
  dice.push_back({"d10001", Main::die(10001)});
  for (NamedDie& d : topDice()) dice.push_back(std::move(d));
  const Tavro::Poll none;
  for (const NamedDie& d : dice) {
    for (const Shape& shape : allShapes) {
      Tavro::CompoundDistribution g(d.die, shape.storedPoints, none, shape.facesPerChunk);
      for (std::size_t k = 0;; ++k) {
        EXPECT_EQ(std::bit_cast<uint64_t>(g.expectedValue()),
                  std::bit_cast<uint64_t>(Tavro::rollsEV(d.die, g.layers())))
            << d.name << " " << Tavro::show(g.layers()) << " stored up to " << shape.storedPoints << ", chunks of "
            << shape.facesPerChunk;
        if (k == layers.size()) break;
        g.addLayer(layers[k]);
      }
    }
  }
}

// The faces left in play once the values have settled, by position: the top
// face alone after enough advantage (every value below it squared down to
// 0.0), the lowest after enough disadvantage (every value from it up rounded
// to 1.0), and none for a die whose every face is out of play.
TEST(CompoundDistribution, FacesLeftInPlay) {
  struct Case {
    NamedDie die;
    Roll layer;
    int layers;
    std::pair<int64_t, int64_t> inPlay;
  };
  const Case cases[] = {
      {{"d20", Main::die(20)}, Roll::A, 14, {19, 20}},
      {{"d20", Main::die(20)}, Roll::D, 10, {0, 1}},
      {topDice()[1], Roll::A, 30, {2999, 3000}},
      {{"flat", Tavro::Die(Tavro::Cdf([](int32_t) { return 1.0; }), Main::dieRange(5))}, Roll::A, 0, {0, 0}},
  };
  const Tavro::Poll none;
  for (const Case& c : cases) {
    for (const Shape& shape : allShapes) {
      Tavro::CompoundDistribution g(c.die.die, shape.storedPoints, none, shape.facesPerChunk);
      for (int k = 0; k < c.layers; ++k) g.addLayer(c.layer);
      EXPECT_EQ(g.inPlay(), c.inPlay) << c.die.name << " stored up to " << shape.storedPoints;
      EXPECT_TRUE(g.settled()) << c.die.name;
    }
  }
}

// A search of thousands of layers, far beyond the literal search's reach:
// every shape gives the same sequence and the value rollsEV gives it, while
// the faces in play shrink to a handful and are stored.
TEST(CompoundDistribution, LongSearch) {
  const Tavro::Die d1000 = Main::die(1000);
  const Tavro::SearchResult r = Tavro::rollSequence(d1000, 500.3, 1e-4);
  ASSERT_EQ(r.verdict, Verdict::Accepted);
  EXPECT_EQ(r.rolls.size(), 5641u);
  EXPECT_EQ(r.expectedValue, 500.30004650858837);
  EXPECT_EQ(std::bit_cast<uint64_t>(r.expectedValue), std::bit_cast<uint64_t>(Tavro::rollsEV(d1000, r.rolls)));
  for (const Shape& shape : allShapes) {
    const Tavro::SearchResult again = Tavro::rollSequence(
        d1000, 500.3, 1e-4, {.storedPoints = shape.storedPoints, .facesPerChunk = shape.facesPerChunk});
    EXPECT_EQ(again.rolls, r.rolls) << "stored up to " << shape.storedPoints << ", chunks of " << shape.facesPerChunk;
    EXPECT_EQ(std::bit_cast<uint64_t>(again.expectedValue), std::bit_cast<uint64_t>(r.expectedValue));
  }
  const Tavro::Poll none;
  Tavro::CompoundDistribution g(d1000, Tavro::storedPointBudget, none);
  for (Roll layer : r.rolls) g.addLayer(layer);
  EXPECT_LE(g.inPlay().second - g.inPlay().first, 3);
  EXPECT_TRUE(g.stored());
}

}  // namespace
