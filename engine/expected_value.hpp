#pragma once

#include <cstdint>

#include "engine/die.hpp"
#include "engine/roll.hpp"

namespace Tavro {

// F(x) - F(x - 1), x - 1 wrapping in 32 bits.
double pmf(const DistributionFunction& f, int32_t x);

// Sum over the faces, in their order, from +0.0, of double(x) * pmf(f, x).
double expectedValue(const DistributionFunction& f, const Faces& faces);

// One layer r over f; the three-argument form is its value at x.
DistributionFunction cdfTransform(DistributionFunction f, Roll r);
double cdfTransform(const DistributionFunction& f, Roll r, int32_t x);

// All the layers of the sequence over f, the first innermost.
DistributionFunction cdfTransforms(DistributionFunction f, const RollSequence& rolls);

// The expected value of one compound roll of the die under the sequence.
double rollsEV(const Die& die, const RollSequence& rolls);

}  // namespace Tavro
