#include "cli/fair_die.hpp"

#include <algorithm>
#include <cstddef>

namespace Main {

Tavro::Faces dieRange(int32_t n) { return Tavro::Faces::ascending(1, n); }

double dieCDF(int32_t n, int32_t k) {
  if (k <= 0) return 0.0;
  if (k <= n) return static_cast<double>(k) / static_cast<double>(n);
  return 1.0;
}

namespace {

// The same three cases over a run of points, laid out so that the division
// over the middle part vectorises.
void dieCDFBlock(int32_t n, int32_t first, std::span<double> out) {
  const int64_t count = static_cast<int64_t>(out.size());
  const double dn = static_cast<double>(n);
  int64_t i = 0;
  for (; i < count && first + i <= 0; ++i) out[static_cast<std::size_t>(i)] = 0.0;
  const int64_t middleEnd = n < 1 ? i : std::min<int64_t>(count, int64_t{n} - first + 1);
  for (; i < middleEnd; ++i) out[static_cast<std::size_t>(i)] = static_cast<double>(first + i) / dn;
  for (; i < count; ++i) out[static_cast<std::size_t>(i)] = 1.0;
}

}  // namespace

Tavro::Die die(int32_t n) {
  Tavro::Cdf cdf([n](int32_t k) { return dieCDF(n, k); },
                 [n](int32_t first, std::span<double> out) { dieCDFBlock(n, first, out); });
  return Tavro::Die(std::move(cdf), dieRange(n));
}

}  // namespace Main
