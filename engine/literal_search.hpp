#pragma once

#include <cstdint>

#include "engine/die.hpp"
#include "engine/search.hpp"

namespace Tavro {

// The same search as rollSequence with the same rules for giving up, done the
// plain way: it walks rollSequences, computing every expected value (and
// every check that the distribution has settled) afresh from the plain die,
// so that a step of k layers costs time proportional to faces * k. It serves
// as the reference the fast search is held to.
SearchResult literalRollSequence(const Die& die, const Deferred& target, const Deferred& tolerance,
                                 int64_t bound = layerBound);

}  // namespace Tavro
