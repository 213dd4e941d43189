#include "engine/expected_value.hpp"

#include <utility>

#include "engine/layer.hpp"
#include "engine/point_below.hpp"

namespace Tavro {

double pmf(const DistributionFunction& f, int32_t x) {
  const double a = f(x);
  const double b = f(pointBelow(x));
  return a - b;
}

double expectedValue(const DistributionFunction& f, const Faces& faces) {
  double s = 0.0;
  faces.forEach([&](int32_t x) {
    const double t = static_cast<double>(x) * pmf(f, x);
    s = s + t;
  });
  return s;
}

DistributionFunction cdfTransform(DistributionFunction f, Roll r) {
  return [f = std::move(f), r](int32_t x) { return layered(f(x), r); };
}

double cdfTransform(const DistributionFunction& f, Roll r, int32_t x) { return layered(f(x), r); }

// One function that runs through the layers in a loop gives the same doubles
// as one function per layer wrapped around the one below, but a sequence of a
// million layers does not nest a million calls deep.
DistributionFunction cdfTransforms(DistributionFunction f, const RollSequence& rolls) {
  if (rolls.empty()) return f;
  return [f = std::move(f), rolls](int32_t x) {
    double c = f(x);
    for (Roll r : rolls) c = layered(c, r);
    return c;
  };
}

double rollsEV(const Die& die, const RollSequence& rolls) {
  if (die.faces.empty()) return 0.0;
  return expectedValue(cdfTransforms(die.cdf.function(), rolls), die.faces);
}

}  // namespace Tavro
