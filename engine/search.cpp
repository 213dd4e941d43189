#include "engine/search.hpp"

#include <limits>

#include "engine/expected_value.hpp"
#include "engine/stop_test.hpp"

namespace Tavro {

RollSequence nudge(const Die& die, double target, const RollSequence& rolls) {
  const double below = rollsEV(die, rolls);
  if (below < target) {
    RollSequence next = rolls;
    next.push_back(Roll::A);
    return next;
  }
  const double above = rollsEV(die, rolls);
  if (above > target) {
    RollSequence next = rolls;
    next.push_back(Roll::D);
    return next;
  }
  return rolls;
}

RollSequences::RollSequences(const Die& die, double target) : die_(die), target_(target) {}

void RollSequences::advance() { current_ = nudge(die_, target_, current_); }

RollSequences rollSequences(const Die& die, double target) { return RollSequences(die, target); }

SearchResult rollSequence(const Die& die, const Deferred& target, const Deferred& tolerance, const Poll& poll,
                          SearchBounds bounds) {
  // 1. The first stop test meets the die, then the target, then the tolerance.
  CompoundDistribution g(die, bounds.storedPoints, poll, bounds.facesPerChunk);
  const double t = target();
  const double tol = tolerance();
  const double none = std::numeric_limits<double>::quiet_NaN();

  for (int64_t element = 0;; ++element) {
    // 2. The stop test of this element.
    const double e = g.expectedValue();
    if (accepts(e, t, tol)) return {Verdict::Accepted, g.layers(), e};

    // 3. Give up where no later element can be accepted, or at the bound.
    if (outOfReach(t, tol) || g.settled()) return {Verdict::NeverAccepted, {}, none};
    if (element >= bounds.layers) return {Verdict::LayerBound, {}, none};
    if (poll) poll();

    // 4. nudge: both of its comparisons see the value just tested, which is
    // the one it would compute again. When neither holds the element stays.
    if (e < t) {
      g.addLayer(Roll::A);
    } else if (e > t) {
      g.addLayer(Roll::D);
    }
  }
}

SearchResult rollSequence(const Die& die, double target, double tolerance, SearchBounds bounds) {
  return rollSequence(
      die, [target] { return target; }, [tolerance] { return tolerance; }, {}, bounds);
}

}  // namespace Tavro
