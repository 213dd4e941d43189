#pragma once

#include <span>

#include "engine/roll.hpp"

namespace Tavro {

// One layer over the value c that the layer below has at some point x.
//
// Advantage: the higher of two rolls is at most x when both are, c * c.
// Disadvantage: the lower is at most x unless both are above it, 1 - u * u
// with u = 1 - c. Each is exactly these operations: a rearrangement such as
// c * (2 - c) is equal in exact arithmetic but rounds differently.
inline double advantage(double c) { return c * c; }

inline double disadvantage(double c) {
  const double u = 1.0 - c;
  return 1.0 - u * u;
}

inline double layered(double c, Roll r) { return r == Roll::A ? advantage(c) : disadvantage(c); }

// The layer at every value of a run.
void applyLayer(std::span<double> values, Roll r);

// 0.0 and 1.0 are the only values in [0, 1] that both layers leave as they
// are (a -0.0 compares equal and becomes +0.0, which changes no sum).
inline bool isFixedPoint(double c) { return (c == 0.0) | (c == 1.0); }

}  // namespace Tavro
