#include "numbers/powers.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

mpz_class two(uint32_t n) { return mpz_class(1) << n; }
mpz_class ten(uint32_t n) { return mpz_class("1" + std::string(n, '0')); }

// Both ends of each table and the first powers past them, which are
// computed on every call; each is asked for twice, the second time from the
// table.
TEST(Expt, TableEnds) {
  struct Case {
    uint32_t base;
    uint32_t n;
    mpz_class value;
  };
  const Case cases[] = {
      {2, 0, 1},
      {2, 1, 2},
      {2, 1074, two(1074)},  // the scale of the smallest subnormal
      {2, 1100, two(1100)},  // last of its table
      {2, 1101, two(1101)},  // past it
      {10, 0, 1},
      {10, 1, 10},
      {10, 323, ten(323)},  // the first digit of the smallest subnormal
      {10, 324, ten(324)},  // last of its table
      {10, 325, ten(325)},  // past it
      {3, 5, 243},          // another base
  };
  for (int32_t round = 0; round < 2; ++round) {
    for (const Case& c : cases) EXPECT_EQ(Numbers::expt(c.base, c.n), c.value) << c.base << "^" << c.n;
  }
}

}  // namespace
