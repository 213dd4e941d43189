/*
 * Checks that a ratio of big integers becomes the nearest double. check() compares bit patterns
 * rather than values, so a wrong last bit or a wrong sign of zero shows. The operands are exact
 * integers, mostly built from powers of two, which places a quotient precisely on a rounding
 * boundary or just beside it.
 */
#include "numbers/rational_to_double.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>

namespace {

mpz_class pow2(unsigned long k) { return mpz_class(1) << k; }

struct Case {
  std::string name;
  mpz_class n;
  mpz_class d;
  uint64_t bits;
};

void check(const Case& c) { EXPECT_EQ(std::bit_cast<uint64_t>(Numbers::rationalToDouble(c.n, c.d)), c.bits) << c.name; }

uint64_t bits(double x) { return std::bit_cast<uint64_t>(x); }

TEST(RationalToDouble, Basic) {
  const Case cases[] = {
      {"0", 0, 7, 0},
      {"1", 1, 1, bits(1.0)},
      {"1/3", 1, 3, bits(1.0 / 3.0)},
      {"2/3", 2, 3, bits(2.0 / 3.0)},
      {"1/10", 1, 10, bits(0.1)},
      {"not reduced", 6, 4, bits(1.5)},
      {"7e22", mpz_class("70000000000000000000000"), 1, bits(7e22)},
  };
  for (const Case& c : cases) check(c);
}

// Exactly halfway between two doubles the one with an even last bit wins;
// the slightest excess decides for the upper one.
TEST(RationalToDouble, Ties) {
  // From 2^53 on doubles are 2 apart. 2^53+1 goes down to 2^53, but 2^53+3, between 2^53+2 and
  // 2^53+4, goes up, since the significand of 2^53+2 is odd. Dividing by 2^53 repeats both ties
  // just above 1.
  const mpz_class p53 = pow2(53);
  const Case cases[] = {
      {"2^53+1", p53 + 1, 1, bits(0x1p53)},
      {"2^53+3", p53 + 3, 1, bits(0x1p53 + 4)},
      {"1+3*2^-54, above the midpoint", 2 * (p53 + 1) + 1, pow2(54), bits(1.0 + 0x1p-52)},
      {"1+2^-53", p53 + 1, p53, bits(1.0)},
      {"1+3*2^-53", p53 + 3, p53, bits(1.0 + 0x1p-51)},
      {"just below 1, rounds up into the next binade", pow2(54) - 1, pow2(54), bits(1.0)},
  };
  for (const Case& c : cases) check(c);
}

// Gradual underflow: the last bit weighs 2^-1074 for every subnormal, and a
// carry out of the subnormal significand gives the smallest normal.
TEST(RationalToDouble, Subnormals) {
  // In units of 2^-1074 these numerators over 2^1075 are halves: 0.5 gives 0, 1.5 and 2.5 both
  // give 2, and 3.5 gives 4. An excess of 2^-2000 turns the first into 1, so even a remainder that
  // far down must count.
  const mpz_class p1075 = pow2(1075);
  const Case cases[] = {
      {"2^-1076", 1, pow2(1076), 0},
      {"2^-1075", 1, p1075, 0},
      {"2^-1075 + 2^-2000", pow2(925) + 1, pow2(2000), 1},
      {"3 * 2^-1075", 3, p1075, 2},
      {"5 * 2^-1075", 5, p1075, 2},
      {"7 * 2^-1075", 7, p1075, 4},
      {"(2^52 - 1/2) * 2^-1074", pow2(53) - 1, p1075, 0x0010000000000000},
      {"(2^52 - 1/2 - tiny) * 2^-1074", (pow2(53) - 1) * 1000 - 1, p1075 * 1000, 0x000FFFFFFFFFFFFF},
      {"2^-1022", 1, pow2(1022), 0x0010000000000000},
      {"1/10^400", 1, mpz_class("1" + std::string(400, '0')), 0},
  };
  for (const Case& c : cases) check(c);
}

TEST(RationalToDouble, Overflow) {
  // The midpoint goes to infinity because the largest finite significand, 2^53-1, is odd; one less
  // than the midpoint stays finite. In the last two cases the numerator exceeds the double range
  // but the quotient does not, so the numerator's size alone must not decide overflow.
  const mpz_class p971 = pow2(971);
  const Case cases[] = {
      {"largest finite", (pow2(53) - 1) * p971, 1, 0x7FEFFFFFFFFFFFFF},
      {"just below the midpoint", (2 * (pow2(53) - 1) + 1) * pow2(970) - 1, 1, 0x7FEFFFFFFFFFFFFF},
      {"2^1024 - 2^970, the midpoint", pow2(1024) - pow2(970), 1, 0x7FF0000000000000},
      {"2^1024", pow2(1024), 1, 0x7FF0000000000000},
      {"2^1100 / 3", pow2(1100), 3, 0x7FF0000000000000},
      {"2^1030 / 2^7", pow2(1030), pow2(7), bits(0x1p1023)},
      {"10^400 / 10^399", mpz_class("1" + std::string(400, '0')), mpz_class("1" + std::string(399, '0')), bits(10.0)},
  };
  for (const Case& c : cases) check(c);
}

}  // namespace
