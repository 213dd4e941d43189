#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "engine/die.hpp"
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
};

// A value the search asks for only when it first needs it (the target after
// the plain die's expected value, the tolerance after the target).
using Deferred = std::function<double()>;

// Called every few thousand faces and once per step, so a long search can be
// interrupted from outside (by throwing).
using Poll = std::function<void()>;

SearchResult rollSequence(const Die& die, const Deferred& target, const Deferred& tolerance,
                          const Poll& poll = {});
SearchResult rollSequence(const Die& die, double target, double tolerance);

}  // namespace Tavro
