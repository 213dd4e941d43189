#include "engine/search.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "cli/fair_die.hpp"
#include "engine/expected_value.hpp"
#include "engine/literal_search.hpp"
#include "engine/stop_test.hpp"

namespace {

using Tavro::Roll;
using Tavro::RollSequence;
using Tavro::Verdict;

constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

TEST(Nudge, Basic) {
  const Tavro::Die d20 = Main::die(20);
  EXPECT_EQ(Tavro::nudge(d20, 12.0, {}), (RollSequence{Roll::A}));
  EXPECT_EQ(Tavro::nudge(d20, 12.0, {Roll::A}), (RollSequence{Roll::A, Roll::D}));
  EXPECT_EQ(Tavro::nudge(d20, 10.5, {}), RollSequence{});
  EXPECT_EQ(Tavro::nudge(d20, nan, {Roll::D}), RollSequence{Roll::D});
}

// The series for d20 and target 12, element by element, with the stop test
// at tolerance 0.1.
TEST(RollSequences, WorkedExample) {
  struct Element {
    const char* rolls;
    double expectedValue;
  };
  const Element series[] = {
      {"[]", 10.5},
      {"[A]", 13.825000000000001},
      {"[A,D]", 11.166662500000001},
      {"[A,D,A]", 13.706340833359377},
      {"[A,D,A,D]", 11.719316792212833},
      {"[A,D,A,D,A]", 13.518995343869637},
      {"[A,D,A,D,A,D]", 12.117456886909817},
      {"[A,D,A,D,A,D,D]", 10.897626608718513},
      {"[A,D,A,D,A,D,D,A]", 11.950295482874669},
  };
  const Tavro::Die d20 = Main::die(20);
  Tavro::RollSequences candidates = Tavro::rollSequences(d20, 12.0);
  for (std::size_t k = 0; k < std::size(series); ++k) {
    if (k > 0) candidates.advance();
    const double ev = Tavro::rollsEV(d20, candidates.current());
    EXPECT_EQ(Tavro::show(candidates.current()), series[k].rolls) << k;
    EXPECT_EQ(ev, series[k].expectedValue) << k;
    EXPECT_EQ(Tavro::accepts(ev, 12.0, 0.1), k == 8) << k;
  }
}

struct AcceptedCase {
  int32_t n;
  double target;
  double tolerance;
  const char* rolls;
  double expectedValue;
};

void expectAccepted(const AcceptedCase& c) {
  const Tavro::SearchResult r = Tavro::rollSequence(Main::die(c.n), c.target, c.tolerance);
  const std::string label =
      "d" + std::to_string(c.n) + " " + std::to_string(c.target) + " " + std::to_string(c.tolerance);
  ASSERT_EQ(r.verdict, Verdict::Accepted) << label;
  EXPECT_EQ(Tavro::show(r.rolls), c.rolls) << label;
  EXPECT_EQ(r.expectedValue, c.expectedValue) << label;
  EXPECT_EQ(r.expectedValue, Tavro::rollsEV(Main::die(c.n), r.rolls)) << label;
}

// Smaller tolerances walk further along one series; each result is a prefix
// of the next.
TEST(RollSequence, ToleranceSeries) {
  const AcceptedCase cases[] = {
      {20, 12, 0.1, "[A,D,A,D,A,D,D,A]", 11.950295482874669},
      {20, 12, 0.01, "[A,D,A,D,A,D,D,A,A,D,D,A,D,A,A,D]", 12.002952310437935},
      {20, 12, 0.001, "[A,D,A,D,A,D,D,A,A,D,D,A,D,A,A,D,D,A,A,D]", 11.999989862715488},
      {20, 12, 0, "[A,D,A,D,A,D,D,A,A,D,D,A,D,A,A,D,D,A,A,D,A,D,D,A]", 12.0},
      {6, 4, 0.1, "[A,D,A,D,A,D]", 3.985325266951735},
      {6, 4, 0, "[A,D,A,D,A,D,A,D,D,A,D,A,A,D,D,A,D,A]", 4.0},
  };
  for (const AcceptedCase& c : cases) expectAccepted(c);
}

TEST(RollSequence, Basic) {
  const AcceptedCase cases[] = {
      {20, 5, 0.05, "[D,D,A,D,A,D,A,D,A,D,A]", 4.986554214910115},
      {32, 17.6, 0.05, "[A,D]", 17.5666656494140625},
      {20, 11, 0.49, "[A,D]", 11.166662500000001},
      {20, 13, 1, "[A]", 13.825000000000001},
      {20, 7, 0.5, "[D]", 7.175000000000001},
  };
  for (const AcceptedCase& c : cases) expectAccepted(c);
}

// The comparison has no slack: a distance equal to the tolerance accepts, and
// one ulp of the distance decides.
TEST(RollSequence, TiesAtTheTolerance) {
  const AcceptedCase cases[] = {
      {20, 10.5, 0, "[]", 10.5},
      {20, 11, 0.5, "[]", 10.5},
      {20, 10, 0.5, "[]", 10.5},
      {20, 13.825, 2e-15, "[A]", 13.825000000000001},
  };
  for (const AcceptedCase& c : cases) expectAccepted(c);
  EXPECT_NE(Tavro::show(Tavro::rollSequence(Main::die(20), 13.825, 1e-15, {.layers = 30}).rolls), "[A]");
}

TEST(RollSequence, MinAndMax) {
  const AcceptedCase cases[] = {
      {6, 6, 0, "[A,A,A,A,A,A,A,A]", 6.0},
      {6, 1, 0, "[D,D,D,D,D,D,D,D]", 1.0},
      {20, 20, 0, "[A,A,A,A,A,A,A,A,A,A]", 20.0},
      {6, 7, 1, "[A,A,A,A,A,A,A,A]", 6.0},
      {1, 1, 0, "[]", 1.0},
      {0, 0, 0, "[]", 0.0},
      {-3, 0.5, 0.5, "[]", 0.0},
  };
  for (const AcceptedCase& c : cases) expectAccepted(c);
}

// A NaN anywhere in the first stop test accepts the empty sequence, and so
// does an infinite tolerance; -0.0 acts as 0.0.
TEST(RollSequence, NaNAndInfiniteInputs) {
  const AcceptedCase cases[] = {
      {20, nan, 0.1, "[]", 10.5},   {20, nan, -1, "[]", 10.5},  {20, 12, nan, "[]", 10.5},
      {20, 12, inf, "[]", 10.5},    {20, inf, inf, "[]", 10.5}, {20, -inf, inf, "[]", 10.5},
      {20, 10.5, -0.0, "[]", 10.5}, {0, 0, -0.0, "[]", 0.0},    {0, nan, -inf, "[]", 0.0},
  };
  for (const AcceptedCase& c : cases) expectAccepted(c);
}

// Each case where no element is accepted ends with its verdict. The reason is
// recognised at the first element where it holds: with a layer bound one
// below that element the search gives up at the bound instead.
TEST(RollSequence, NeverAccepted) {
  struct Case {
    int32_t n;
    double target;
    double tolerance;
    int64_t decidedAt;
  };
  const Case cases[] = {
      {20, 10.5, -1, 0}, {20, 12, -inf, 0}, {20, inf, 5, 0}, {20, -inf, 5, 0},
      {20, 25, 1, 14},   // every value below 20 squared down to 0.0
      {6, 7, 0.99, 12},  // 6.0 from element 8, but the values settle later
      {20, -3, 1, 10},   // 1 - u * u rounds to 1.0 sooner than u * u to 0.0
      {1, 2, 0.5, 0},    {1, 5, 0.5, 0},    {0, 1, 0.5, 0},  {-3, 1, 0.5, 0},
  };
  for (const Case& c : cases) {
    const Tavro::Die d = Main::die(c.n);
    const std::string label =
        "d" + std::to_string(c.n) + " " + std::to_string(c.target) + " " + std::to_string(c.tolerance);
    const Tavro::SearchResult r = Tavro::rollSequence(d, c.target, c.tolerance);
    EXPECT_EQ(r.verdict, Verdict::NeverAccepted) << label;
    EXPECT_TRUE(r.rolls.empty()) << label;
    EXPECT_EQ(Tavro::rollSequence(d, c.target, c.tolerance, {.layers = c.decidedAt}).verdict, Verdict::NeverAccepted)
        << label;
    if (c.decidedAt > 0) {
      EXPECT_EQ(Tavro::rollSequence(d, c.target, c.tolerance, {.layers = c.decidedAt - 1}).verdict, Verdict::LayerBound)
          << label;
    }
  }
}

// No element of the d20 series for 12.3 has that value exactly: all of
// elements 0 to 1,000,000 are tested.
TEST(RollSequence, LayerBound) {
  EXPECT_EQ(Tavro::layerBound, 1'000'000);
  EXPECT_EQ(Tavro::SearchBounds{}.layers, Tavro::layerBound);
  // d20's faces fit one chunk, so every pass over them polls once, and every
  // step polls once more: 1,000,001 passes (elements 0 to 1,000,000) and
  // 1,000,000 steps pin both the bound and the poll of each step.
  int64_t polls = 0;
  const Tavro::SearchResult r = Tavro::rollSequence(
      Main::die(20), [] { return 12.3; }, [] { return 0.0; }, [&polls] { ++polls; });
  EXPECT_EQ(r.verdict, Verdict::LayerBound);
  EXPECT_TRUE(r.rolls.empty());
  EXPECT_EQ(polls, 2'000'001);
}

// The fast and the literal search meet their inputs in the same order.
using Search = Tavro::SearchResult (*)(const Tavro::Die&, const Tavro::Deferred&, const Tavro::Deferred&);

Tavro::SearchResult fast(const Tavro::Die& d, const Tavro::Deferred& t, const Tavro::Deferred& tol) {
  return Tavro::rollSequence(d, t, tol);
}
Tavro::SearchResult literal(const Tavro::Die& d, const Tavro::Deferred& t, const Tavro::Deferred& tol) {
  return Tavro::literalRollSequence(d, t, tol);
}

class OrderOfFirstUse : public testing::TestWithParam<Search> {
 protected:
  // A fair die whose cdf calls, like each use of the target and the
  // tolerance, are logged.
  Tavro::Die loggedDie(int32_t n) {
    return Tavro::Die(Tavro::Cdf([this, n](int32_t k) {
                        log.push_back('F');
                        return Main::dieCDF(n, k);
                      }),
                      Main::dieRange(n));
  }
  Tavro::Deferred logged(char name, double value) {
    return [this, name, value] {
      log.push_back(name);
      return value;
    };
  }
  // The log with each run of cdf calls written once: the fast search takes
  // each point once, the literal one each face's two.
  std::string squeezed() const {
    std::string out;
    for (char c : log) {
      if (c != 'F' || out.empty() || out.back() != 'F') out.push_back(c);
    }
    return out;
  }
  std::string log;
};

TEST_P(OrderOfFirstUse, DieThenTargetThenTolerance) {
  const Tavro::Die d6 = loggedDie(6);
  const Tavro::SearchResult r = GetParam()(d6, logged('t', 4.0), logged('e', 0.1));
  EXPECT_EQ(Tavro::show(r.rolls), "[A,D,A,D,A,D]");
  const std::string order = squeezed();
  EXPECT_EQ(order.substr(0, 3), "Fte");
  EXPECT_EQ(order.find_first_of("te", 3), std::string::npos);
}

TEST_P(OrderOfFirstUse, NoFacesNoCdf) {
  const Tavro::Die none = loggedDie(0);
  EXPECT_EQ(GetParam()(none, logged('t', 1.0), logged('e', 0.5)).verdict, Verdict::NeverAccepted);
  EXPECT_EQ(log, "te");
}

TEST_P(OrderOfFirstUse, FailuresPassThrough) {
  const Tavro::Die d6 = loggedDie(6);
  const Tavro::Deferred failing = [this]() -> double {
    log.push_back('!');
    throw std::runtime_error("unread");
  };
  EXPECT_THROW(GetParam()(d6, failing, logged('e', 0.1)), std::runtime_error);
  EXPECT_EQ(squeezed(), "F!");
  log.clear();
  EXPECT_THROW(GetParam()(d6, logged('t', 4.0), failing), std::runtime_error);
  EXPECT_EQ(squeezed(), "Ft!");
  log.clear();
  const Tavro::Die broken(Tavro::Cdf([](int32_t) -> double { throw std::range_error("cdf"); }), Main::dieRange(6));
  EXPECT_THROW(GetParam()(broken, logged('t', 4.0), logged('e', 0.1)), std::range_error);
  EXPECT_EQ(log, "");
}

INSTANTIATE_TEST_SUITE_P(Searches, OrderOfFirstUse, testing::Values(&fast, &literal));

struct Abandon {};

// The count is exact, so that polling more or less often is a deliberate
// change: d20's faces fit one chunk, so each of the 25 passes over them
// (elements 0 to 24) polls once, and each of the 24 steps between them once
// more.
TEST(Poll, CalledEveryStep) {
  int calls = 0;
  const Tavro::SearchResult r = Tavro::rollSequence(
      Main::die(20), [] { return 12.0; }, [] { return 0.0; }, [&] { ++calls; });
  EXPECT_EQ(r.rolls.size(), 24u);
  EXPECT_EQ(calls, 25 + 24);
}

// A die of many faces is polled inside its first pass, before the target is
// needed; a poll that throws abandons the search.
TEST(Poll, InsideTheFaceLoop) {
  bool targetRead = false;
  const Tavro::Deferred target = [&] {
    targetRead = true;
    return 1.0;
  };
  EXPECT_THROW(Tavro::rollSequence(
                   Main::die(100000), target, [] { return 0.0; }, [] { throw Abandon{}; }),
               Abandon);
  EXPECT_FALSE(targetRead);
}

TEST(Poll, AbortsALongSearch) {
  int calls = 0;
  const Tavro::Poll poll = [&] {
    if (++calls == 1000) throw Abandon{};
  };
  EXPECT_THROW(Tavro::rollSequence(
                   Main::die(20), [] { return 12.3; }, [] { return 0.0; }, poll),
               Abandon);
  EXPECT_EQ(calls, 1000);
}

}  // namespace
