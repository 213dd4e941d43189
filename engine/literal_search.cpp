/*
 * Tests the elements of the greedy series in turn. For each one accepts comes first, then the
 * reasons for giving up, then the bound, and only then does the series advance, so an accepted
 * element wins even where the distribution has already settled.
 */
#include "engine/literal_search.hpp"

#include <limits>

#include "engine/expected_value.hpp"
#include "engine/layer.hpp"
#include "engine/point_below.hpp"
#include "engine/stop_test.hpp"

namespace Tavro {

namespace {

// Whether every value of the compound distribution at x and at x - 1 of every
// face is 0.0 or 1.0.
bool settled(const Die& die, const RollSequence& rolls) {
  const DistributionFunction g = cdfTransforms(die.cdf.function(), rolls);
  bool all = true;
  die.faces.forEach([&](int32_t x) { all = all && isFixedPoint(g(x)) && isFixedPoint(g(pointBelow(x))); });
  return all;
}

}  // namespace

SearchResult literalRollSequence(const Die& die, const Deferred& target, const Deferred& tolerance, int64_t bound) {
  // Runs before target() and tolerance(), so that when more than one of them would throw, the
  // die's exception is the one that surfaces.
  const double plain = rollsEV(die, {});
  const double t = target();
  const double tol = tolerance();
  const double none = std::numeric_limits<double>::quiet_NaN();

  RollSequences series = rollSequences(die, t);
  for (int64_t element = 0;; ++element) {
    const double e = element == 0 ? plain : rollsEV(die, series.current());
    if (accepts(e, t, tol)) return {Verdict::Accepted, series.current(), e};
    if (outOfReach(t, tol) || settled(die, series.current())) return {Verdict::NeverAccepted, {}, none};
    // Checked after the stop test, so a bound of 2 tests elements 0, 1 and 2.
    if (element >= bound) return {Verdict::LayerBound, {}, none};
    series.advance();
  }
}

}  // namespace Tavro
