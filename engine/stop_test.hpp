#pragma once

#include <cmath>

namespace Tavro {

// The search goes on past an expected value e exactly when |e - target| >
// tolerance. The comparison is IEEE: a NaN on either side accepts, and a
// distance equal to the tolerance accepts.
inline bool accepts(double e, double target, double tolerance) {
  const double d = e - target;
  const double a = std::fabs(d);
  return !(a > tolerance);
}

// After a failed stop test, whether no later one can accept whatever the
// expected values are, provided they are finite (as they are for every die
// whose distribution function lies in [0, 1]):
// - a tolerance below zero (an IEEE comparison, false for -0.0 and NaN) with
//   a target that is not NaN: every distance is +0.0 or more, or +Infinity;
// - an infinite target with a finite tolerance: every distance is +Infinity.
inline bool outOfReach(double target, double tolerance) {
  return (tolerance < 0.0 && !std::isnan(target)) || (std::isinf(target) && std::isfinite(tolerance));
}

}  // namespace Tavro
