#include "numbers/powers.hpp"

#include <array>
#include <bit>
#include <cstddef>
#include <mutex>

namespace Numbers {

namespace {

// Largest exponents kept: they cover every power the digits of a double need,
// 2^1074 (the scale of the smallest subnormal) and 10^323 (its first digit).
constexpr uint32_t maxTwoExponent = 1100;
constexpr uint32_t maxTenExponent = 324;

// Left-to-right binary powering: walk the bits of n from the top, squaring at
// each bit and multiplying by the base where the bit is set. The result has
// about n * log2(base) bits and takes about log2(n) squarings.
mpz_class powerBySquaring(uint32_t base, uint32_t n) {
  mpz_class result = 1;
  for (int32_t bit = static_cast<int32_t>(std::bit_width(n)) - 1; bit >= 0; --bit) {
    result *= result;
    if (((n >> bit) & 1u) != 0) result *= base;
  }
  return result;
}

// One power of a table, filled on its first read. The flag makes the fill
// happen exactly once even if two threads meet an empty entry together; after
// that an entry is read-only, so reads need no lock.
struct LazyPower {
  std::once_flag filled;
  mpz_class value;
};

template <std::size_t Count>
class PowerTable {
 public:
  explicit PowerTable(uint32_t base) : base_(base) {}

  const mpz_class& at(uint32_t n) {
    LazyPower& entry = entries_[n];
    std::call_once(entry.filled, [&] { entry.value = powerBySquaring(base_, n); });
    return entry.value;
  }

 private:
  uint32_t base_;
  std::array<LazyPower, Count> entries_;
};

// Function-local statics: a table comes into being on the first power read
// from it, and lasts to the end of the program.
PowerTable<maxTwoExponent + 1>& expts() {
  static PowerTable<maxTwoExponent + 1> table(2);
  return table;
}

PowerTable<maxTenExponent + 1>& expts10() {
  static PowerTable<maxTenExponent + 1> table(10);
  return table;
}

}  // namespace

mpz_class expt(uint32_t base, uint32_t n) {
  if (base == 2 && n <= maxTwoExponent) return expts().at(n);
  if (base == 10 && n <= maxTenExponent) return expts10().at(n);
  return powerBySquaring(base, n);
}

}  // namespace Numbers
