#include "cli/fair_die.hpp"

#include <algorithm>
#include <cstddef>

#include "engine/wide_vectors.hpp"

namespace Main {

Tavro::Faces dieRange(int32_t n) { return Tavro::Faces::ascending(1, n); }

double dieCDF(int32_t n, int32_t k) {
  if (k <= 0) return 0.0;
  if (k <= n) return static_cast<double>(k) / static_cast<double>(n);
  return 1.0;
}

namespace {

// k / n for k = k0, k0 + 1, ..., k0 + out.size() - 1, all within 1 to n.
// The conversions go from 32-bit integers, which vector instructions can
// convert, and the batches of eight let the compiler vectorise at -O2.
TAVRO_WIDE_VECTORS void quotients(int32_t k0, double dn, std::span<double> out) {
  constexpr std::size_t batch = 8;
  const auto k = [k0](std::size_t j) { return static_cast<double>(k0 + static_cast<int32_t>(j)); };
  std::size_t j = 0;
  for (; j + batch <= out.size(); j += batch) {
    for (std::size_t q = 0; q < batch; ++q) out[j + q] = k(j + q) / dn;
  }
  for (; j < out.size(); ++j) out[j] = k(j) / dn;
}

// The same three cases over a run of points.
void dieCDFBlock(int32_t n, int32_t first, std::span<double> out) {
  const int64_t count = static_cast<int64_t>(out.size());
  int64_t i = 0;
  for (; i < count && first + i <= 0; ++i) out[static_cast<std::size_t>(i)] = 0.0;
  const int64_t middleEnd = n < 1 ? i : std::max(i, std::min<int64_t>(count, int64_t{n} - first + 1));
  // Every point of the middle part lies in 1 to n, so k0 and each k0 + j fit
  // in 32 bits.
  quotients(static_cast<int32_t>(first + i), static_cast<double>(n),
            out.subspan(static_cast<std::size_t>(i), static_cast<std::size_t>(middleEnd - i)));
  for (i = middleEnd; i < count; ++i) out[static_cast<std::size_t>(i)] = 1.0;
}

}  // namespace

Tavro::Die die(int32_t n) {
  Tavro::Cdf cdf([n](int32_t k) { return dieCDF(n, k); },
                 [n](int32_t first, std::span<double> out) { dieCDFBlock(n, first, out); });
  return Tavro::Die(std::move(cdf), dieRange(n));
}

}  // namespace Main
