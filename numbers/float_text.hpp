#pragma once

#include <string>
#include <vector>

namespace Numbers {

// The shortest digits strictly inside the rounding interval, with the decimal
// exponent k: the value is 0.d1 d2 ... dn * 10^k.
struct Digits {
  std::vector<int> digits;
  int exponent;
};

Digits floatToDigits(double x);         // x finite, zero or positive
std::string formatRealFloat(double x);  // x NaN, +Infinity, zero or positive
std::string showSignedFloat(double x);  // any double

}  // namespace Numbers
