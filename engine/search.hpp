#pragma once

#include <cstdint>
#include <functional>

#include "engine/compound_distribution.hpp"
#include "engine/die.hpp"
#include "engine/poll.hpp"
#include "engine/roll.hpp"

namespace Tavro {

// One greedy step: A when the expected value is below the target, D when it
// is above, the sequence unchanged otherwise.
RollSequence nudge(const Die& die, double target, const RollSequence& rolls);

// The unbounded series of candidates: element 0 is the empty sequence and
// element k + 1 is nudge of element k. Produced one element at a time.
class RollSequences {
 public:
  RollSequences(const Die& die, double target);
  const RollSequence& current() const { return current_; }
  void advance();  // current becomes nudge(die, target, current)

 private:
  const Die& die_;
  double target_;
  RollSequence current_;
};
RollSequences rollSequences(const Die& die, double target);

// The search gives up after testing elements 0 to layerBound.
inline constexpr int64_t layerBound = 1'000'000;

enum class Verdict {
  Accepted,       // rolls and expectedValue hold the first accepted element
  NeverAccepted,  // shown that no element of the series will be accepted
  LayerBound,     // elements 0 to layerBound were tested and none accepted
};

struct SearchResult {
  Verdict verdict;
  RollSequence rolls;    // the accepted sequence (empty unless Accepted)
  double expectedValue;  // its rollsEV, computed by the accepting stop test
                         // (NaN unless Accepted)
};

// A value the search asks for only when it first needs it (the target after
// the plain die's expected value, the tolerance after the target).
using Deferred = std::function<double()>;

struct SearchBounds {
  int64_t layers = layerBound;                   // elements 0 to layers are tested
  int64_t storedPoints = storedPointBudget;      // larger sets of faces in play are not stored
  int64_t facesPerChunk = defaultFacesPerChunk;  // faces walked between polls
};

// The first element of rollSequences(die, target) that the stop test accepts,
// or the reason why there is none.
//
// The first stop test computes the plain die's expected value, then calls
// target(), then tolerance(), each once for the whole search; whatever they or
// the die's cdf throw passes through unchanged. After a stop test that did
// not accept, the search decides that no element will be accepted when the
// tolerance is below zero with a target that is not NaN, when the target is
// infinite and the tolerance finite, or when every value of the compound
// distribution at the points the faces use is 0.0 or 1.0. These rest on the
// condition that the die's cdf lies in [0, 1], which makes every expected
// value finite. Otherwise it gives up after testing elements 0 to
// bounds.layers.
//
// Each step costs time proportional to the number of faces still in play
// (CompoundDistribution), which after a few dozen layers is usually two or
// three: the compound distribution is advanced by one layer instead of being
// rebuilt from the plain die, with the same doubles. `poll` (if set) is
// called every bounds.facesPerChunk faces and once per step.
SearchResult rollSequence(const Die& die, const Deferred& target, const Deferred& tolerance, const Poll& poll = {},
                          SearchBounds bounds = {});
SearchResult rollSequence(const Die& die, double target, double tolerance, SearchBounds bounds = {});

}  // namespace Tavro
