/*
 * Checks the exact value a literal gives: integers that wrap into int32_t, doubles rounded to
 * nearest with ties to even, and the rationals behind them. The first tests read whole texts
 * through ReadingTest and compare doubles as bit patterns, so the signs of zero and NaN count. The
 * last two lex a literal with Numbers::lexNumber and pass the Number straight to
 * numberToRangedRational or numberToRational, which tests the range decision and the fraction
 * apart from any rounding to double.
 */
#include <gmpxx.h>
#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>

#include "numbers/exact_value.hpp"
#include "numbers/lex_number.hpp"
#include "tests/numbers/reading.hpp"

namespace {

using ReadingTest::asDoubleBits;
using ReadingTest::asInt;

constexpr uint64_t positiveZero = 0;
constexpr uint64_t negativeZero = 0x8000000000000000;
constexpr uint64_t smallestSubnormal = 1;
constexpr uint64_t largestFinite = 0x7FEFFFFFFFFFFFFF;
constexpr uint64_t positiveInfinity = 0x7FF0000000000000;
constexpr uint64_t negativeInfinity = 0xFFF0000000000000;

// Turns each char into one code point without decoding, so the text must be ASCII.
std::u32string widen(const std::string& ascii) { return std::u32string(ascii.begin(), ascii.end()); }

uint64_t bits(double x) { return std::bit_cast<uint64_t>(x); }

TEST(ReadValue, IntegerWraps) {
  struct Case {
    std::u32string_view text;
    std::optional<int32_t> value;
  };
  // The result is the value modulo 2^32, taken as signed: 4294967296 gives 0, and
  // 0x1FFFFFFFF00000005 keeps only its low 32 bits, 5. The minimum is written -2147483647 - 1
  // because 2147483648 does not fit an int.
  const Case cases[] = {
      {U"4294967296", 0},
      {U"2147483647", 2147483647},
      {U"2147483648", -2147483647 - 1},
      {U"-2147483648", -2147483647 - 1},
      {U"-2147483649", 2147483647},
      {U"99999999999999999999", 1661992959},
      {U"0xFFFFFFFF", -1},
      {U"0o37777777777", -1},
      {U"-0x80000000", -2147483647 - 1},
      {U"0x1FFFFFFFF00000005", 5},
      {U"007", 7},
      {U"-0", 0},
      {U"5.0", std::nullopt},
      {U"1e3", std::nullopt},
      {U"1e0", std::nullopt},
      {U"NaN", std::nullopt},
      {U"Infinity", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(asInt(c.text), c.value) << std::string(c.text.begin(), c.text.end());
}

struct DoubleCase {
  std::string text;
  std::optional<uint64_t> bits;
};

void check(const DoubleCase& c) { EXPECT_EQ(asDoubleBits(widen(c.text)), c.bits) << c.text; }

TEST(ReadValue, DoubleBasic) {
  // 9007199254740993 is 2^53 + 1, halfway between two doubles, and goes down to the one with the
  // even significand. 9007199254740995 is also a tie, but there the even neighbour lies above, at
  // ...996.
  const DoubleCase cases[] = {
      {"0.1", bits(0.1)},
      {"2.5e-1", bits(0.25)},
      {"0x10", bits(16.0)},
      {"0o17", bits(15.0)},
      {"9007199254740993", bits(9007199254740992.0)},
      {"9007199254740995", bits(9007199254740996.0)},
      {"0", positiveZero},
      {"-0", negativeZero},
      {"-0.0", negativeZero},
      {"Infinity", positiveInfinity},
      {"-Infinity", negativeInfinity},
      {"NaN", ReadingTest::quietNaN},
      {"-NaN", ReadingTest::negativeQuietNaN},
      {"infinity", std::nullopt},
      {"nan", std::nullopt},
      {"Inf", std::nullopt},
  };
  for (const DoubleCase& c : cases) check(c);
}

TEST(ReadValue, DoubleMinAndMax) {
  // Pairs of neighbouring decimals straddle each boundary. In hex, 13 Fs and an 8 are 53 one bits,
  // exactly the largest double's significand. Ending in C instead adds a 54th one bit, a tie with
  // 2^1024 that rounds to even and so becomes infinity.
  const DoubleCase cases[] = {
      {"4.9406564584124654e-324", smallestSubnormal},
      {"2.4703282292062327e-324", positiveZero},
      {"2.4703282292062328e-324", smallestSubnormal},
      {"2.2250738585072011e-308", 0x000FFFFFFFFFFFFF},
      {"2.2250738585072012e-308", 0x0010000000000000},
      {"1.7976931348623158e308", largestFinite},
      {"1.797693134862315807e308", largestFinite},
      {"1.797693134862315808e308", positiveInfinity},
      {"1.7976931348623159e308", positiveInfinity},
      {"1e400", positiveInfinity},
      {"-1e400", negativeInfinity},
      {"1e-400", positiveZero},
      {"-1e-400", negativeZero},
      {"1" + std::string(400, '0'), positiveInfinity},
      {"0x" + std::string(256, 'F'), positiveInfinity},
      {"0x" + std::string(255, 'F'), bits(0x1p1020)},
      {"0xFFFFFFFFFFFFF8" + std::string(242, '0'), largestFinite},
      {"0xFFFFFFFFFFFFFC" + std::string(242, '0'), positiveInfinity},
  };
  for (const DoubleCase& c : cases) check(c);
}

// Exponents far outside the double's range are decided without building
// their power of ten; the window's edges use the exact value.
TEST(ReadValue, HugeExponents) {
  // Several exponents do not fit 32 or 64 bits. Cut to 64 bits, -18446744073709551616 would become
  // 0 and its row would read as 1e20 instead of zero. In 0.01e-2147483648 the exponent itself fits
  // an int32_t, but adding the digit's place of -1 goes below its minimum.
  const DoubleCase cases[] = {
      {"0e99999999999", positiveZero},
      {"0.000e-5", positiveZero},
      {"1e-99999999999", positiveZero},
      {"1e-2147483649", positiveZero},
      {"0.01e-2147483648", positiveZero},
      {"1e99999999999", positiveInfinity},
      {"1e2147483647", positiveInfinity},
      {"1e2147483648", positiveInfinity},
      {"1e1027", positiveInfinity},
      {"1e-1026", positiveZero},
      {"1e1026", positiveInfinity},
      {"1e-1025", positiveZero},
      {"1e99999999999999999999999999999999", positiveInfinity},
      {"-1e-99999999999999999999999999999999", negativeZero},
      {"0.0000000000000000000001e99999999999999999999", positiveInfinity},
      {"100000000000000000000e-18446744073709551616", positiveZero},
      {"0.00001e-18446744073709551600", positiveZero},
  };
  for (const DoubleCase& c : cases) check(c);
}

// 2^-1075 = 5^1075 / 10^1075, a tie between zero and the smallest subnormal,
// written out in full; one unit more or less in its last digit decides it.
TEST(ReadValue, ExactHalfOfSmallestSubnormal) {
  mpz_class five1075;
  mpz_ui_pow_ui(five1075.get_mpz_t(), 5, 1075);
  const std::string digits = five1075.get_str();
  ASSERT_EQ(digits.size(), 752u);
  // Writes m / 10^1075 without an exponent by padding to 1075 decimals, here 323 zeros before the
  // 752 digits. m must not have more than 1075 digits, or the unsigned subtraction wraps.
  auto positional = [](const mpz_class& m) {
    const std::string d = m.get_str();
    return "0." + std::string(1075 - d.size(), '0') + d;
  };
  // An exact tie goes to zero, the even side. Appending a 1 and lowering the exponent to -1076
  // adds a tenth of a unit in the last place, enough to round up. Three halves of the smallest
  // subnormal tie between 1 and 2 units and go to 2.
  const DoubleCase cases[] = {
      {positional(five1075), positiveZero},
      {positional(five1075 + 1), smallestSubnormal},
      {positional(five1075 - 1), positiveZero},
      {digits + "e-1075", positiveZero},
      {"-" + digits + "e-1075", negativeZero},
      {digits + "1e-1076", smallestSubnormal},
      {mpz_class(3 * five1075).get_str() + "e-1075", 2 * smallestSubnormal},
  };
  for (const DoubleCase& c : cases) check(c);
}

// The expected outcome: none is an empty optional, for a value too large; zero is a rational 0,
// for a true zero or a value too small; exact is the full value, unrounded.
struct RangedCase {
  std::u32string_view literal;
  enum { none, zero, exact } outcome;
};

// The range test alone, at the edges of its window: s = p + e, with p the
// place of the first nonzero digit.
TEST(NumberToRangedRational, Window) {
  // A nonzero value lies from 10^(s-1) up to but not including 10^s. With the bounds passed below,
  // s from -1024 to 1027 gives the exact value, a larger s none and a smaller one zero. For
  // 120e-1027, p is 3 and s is -1024, just inside. A zero has no first nonzero digit and gives
  // zero whatever its exponent.
  const RangedCase cases[] = {
      {U"1e1027", RangedCase::none},                                                // s = 1028
      {U"1e1026", RangedCase::exact},                                               // s = 1027
      {U"0.001e1029", RangedCase::exact},                                           // s = -2 + 1029
      {U"0.001e1030", RangedCase::none},       {U"00012e1025", RangedCase::exact},  // leading zeros do not count
      {U"00012e1026", RangedCase::none},       {U"1e-1025", RangedCase::exact},     // s = -1024
      {U"1e-1026", RangedCase::zero},                                               // s = -1025
      {U"120e-1027", RangedCase::exact},       {U"120e-1028", RangedCase::zero},
      {U"0.00e99999999999", RangedCase::zero}, {U"0e-99999999999", RangedCase::zero},
  };
  for (const RangedCase& c : cases) {
    const Numbers::Number n = Numbers::lexNumber(c.literal).value;
    const std::optional<mpq_class> q = Numbers::numberToRangedRational(-1021, 1024, n);
    const std::string shown(c.literal.begin(), c.literal.end());
    if (c.outcome == RangedCase::none) {
      EXPECT_FALSE(q.has_value()) << shown;
      continue;
    }
    // A failure here leaves the test, so the empty optional is not dereferenced below.
    ASSERT_TRUE(q.has_value()) << shown;
    EXPECT_EQ(*q == 0, c.outcome == RangedCase::zero) << shown;
    if (c.outcome == RangedCase::exact) {
      EXPECT_EQ(*q, Numbers::numberToRational(n)) << shown;
    }
  }
}

TEST(NumberToRational, LowestTerms) {
  struct Case {
    std::u32string_view literal;
    const char* value;
  };
  // Powers of ten must cancel against the digits: 12e-1 is 12/10 and becomes 6/5. A whole number
  // prints without a denominator.
  const Case cases[] = {
      {U"2.50", "5/2"},    {U"0.0", "0"},         {U"1.25e-1", "1/8"},  {U"12e-1", "6/5"},        {U"500e-3", "1/2"},
      {U"0.0625", "1/16"}, {U"0.2e-1", "1/50"},   {U"3e2", "300"},      {U"0x10", "16"},          {U"0o777", "511"},
      {U"0.75e4", "7500"}, {U"7.00e-2", "7/100"}, {U"1250e-5", "1/80"}, {U"0.000032", "1/31250"},
  };
  for (const Case& c : cases) {
    const mpq_class q = Numbers::numberToRational(Numbers::lexNumber(c.literal).value);
    EXPECT_EQ(q.get_str(), c.value);
    // GMP's rational arithmetic and comparison expect a canonical fraction, so numerator and
    // denominator may share no factor. Zero passes as 0/1, whose gcd is 1.
    mpz_class g;
    mpz_gcd(g.get_mpz_t(), q.get_num_mpz_t(), q.get_den_mpz_t());
    EXPECT_EQ(g, 1) << c.value;
  }
}

}  // namespace
