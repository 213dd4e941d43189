#include "numbers/float_text.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace {

struct Case {
  double x;
  const char* text;
};

void expectTexts(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    EXPECT_EQ(Numbers::showSignedFloat(c.x), c.text) << std::bit_cast<uint64_t>(c.x);
  }
}

double below(double x) { return std::nextafter(x, 0.0); }

constexpr double infinity = std::numeric_limits<double>::infinity();

TEST(ShowSignedFloat, SpecialValues) {
  expectTexts({
      {0.0, "0.0"},
      {-0.0, "-0.0"},
      {std::bit_cast<double>(uint64_t{0x7ff8000000000000}), "NaN"},
      {std::bit_cast<double>(uint64_t{0xfff8000000000001}), "NaN"},  // sign bit set
      {infinity, "Infinity"},
      {-infinity, "-Infinity"},
  });
}

// 0.1 <= x < 10^7: k from 0 to 7, padded with zeros up to the point and with
// one zero after it.
TEST(ShowSignedFloat, FixedNotation) {
  expectTexts({
      {10.5, "10.5"},
      {-13.5, "-13.5"},
      {1.0, "1.0"},
      {100.0, "100.0"},
      {0.1, "0.1"},
      {0.5, "0.5"},
      {1.0 / 3.0, "0.3333333333333333"},
      {0.1 + 0.2, "0.30000000000000004"},
      {11.950295482874669, "11.950295482874669"},
      {1234567.0, "1234567.0"},
      {1e6, "1000000.0"},
      {below(1e7), "9999999.999999998"},
  });
}

TEST(ShowSignedFloat, ExponentNotation) {
  expectTexts({
      {1e7, "1.0e7"},
      {10000000.5, "1.00000005e7"},
      {12345678.9, "1.23456789e7"},
      {0.05, "5.0e-2"},
      {below(0.1), "9.999999999999999e-2"},
      {0.001, "1.0e-3"},
      {1e22, "1.0e22"},
  });
}

TEST(ShowSignedFloat, MinAndMax) {
  constexpr double tiniest = std::numeric_limits<double>::denorm_min();
  expectTexts({
      {tiniest, "5.0e-324"},
      {3 * tiniest, "1.5e-323"},
      {-tiniest, "-5.0e-324"},
      {std::numeric_limits<double>::min(), "2.2250738585072014e-308"},  // symmetric interval
      {std::numeric_limits<double>::max(), "1.7976931348623157e308"},
      {-std::numeric_limits<double>::max(), "-1.7976931348623157e308"},
  });
}

// Below a power of two the doubles are twice as dense. Taking the lower
// half-gap as wide as the upper one would admit the shorter strings
// 1.844674407370955e19, 3.68934881474191e19 and 1.780059086805761e-307,
// which lie below the true lower end.
TEST(ShowSignedFloat, PowersOfTwo) {
  expectTexts({
      {std::ldexp(1.0, 64), "1.8446744073709552e19"},
      {std::ldexp(1.0, 65), "3.6893488147419103e19"},
      {std::ldexp(1.0, -1019), "1.7800590868057611e-307"},
  });
}

// Where this text parts from printers that keep the end points of an even
// significand's interval or break ties toward an even digit.
TEST(ShowSignedFloat, TiesAndExcludedEndPoints) {
  expectTexts({
      {17.5666656494140625, "17.566665649414063"},       // tie ...062 / ...063
      {std::ldexp(1.0, -25), "2.9802322387695313e-8"},   // tie
      {111275153569243.125, "1.1127515356924313e14"},    // tie
      {1e23, "9.999999999999999e22"},                    // upper end exactly 10^23
      {3406110487343647744.0, "3.4061104873436477e18"},  // upper end 3.406110487343648e18
  });
}

TEST(FloatToDigits, DigitsAndExponent) {
  struct DigitsCase {
    double x;
    std::vector<int32_t> digits;
    int32_t exponent;
  };
  const DigitsCase cases[] = {
      {0.0, {0}, 0},
      {10.5, {1, 0, 5}, 2},  // estimate 1, corrected up
      {0.1, {1}, 0},
      {below(0.1), {9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9}, -1},
      {1e7, {1}, 8},
      {1e23, {9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9}, 23},  // 10^23 itself excluded
      {17.5666656494140625, {1, 7, 5, 6, 6, 6, 6, 5, 6, 4, 9, 4, 1, 4, 0, 6, 3}, 2},
      {std::numeric_limits<double>::denorm_min(), {5}, -323},
      {std::numeric_limits<double>::max(), {1, 7, 9, 7, 6, 9, 3, 1, 3, 4, 8, 6, 2, 3, 1, 5, 7}, 309},
  };
  for (const DigitsCase& c : cases) {
    const Numbers::Digits d = Numbers::floatToDigits(c.x);
    EXPECT_EQ(d.digits, c.digits) << c.x;
    EXPECT_EQ(d.exponent, c.exponent) << c.x;
  }
}

}  // namespace
