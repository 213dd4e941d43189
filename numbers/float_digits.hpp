#pragma once

#include <cstdint>
#include <vector>

namespace Numbers {

// The shortest digits strictly inside the rounding interval, with the decimal
// exponent k: the value is 0.d1 d2 ... dn * 10^k. Zero is the digit 0, k = 0.
struct Digits {
  std::vector<int32_t> digits;
  int32_t exponent;
};

Digits floatToDigits(double x);  // x finite, zero or positive

}  // namespace Numbers
