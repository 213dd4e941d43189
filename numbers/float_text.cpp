#include "numbers/float_text.hpp"

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "numbers/int_text.hpp"

namespace Numbers {

namespace {

constexpr uint64_t negativeZeroBits = uint64_t{1} << 63;

std::string digitText(const std::vector<int32_t>& digits) {
  std::string t;
  t.reserve(digits.size());
  for (const int32_t d : digits) t += static_cast<char>('0' + d);
  return t;
}

// 0.t * 10^k for 0 <= k <= 7: the point moves k places right, padding with
// zeros, and each side keeps at least one digit.
std::string fixedNotation(const std::string& t, int32_t k) {
  const auto point = static_cast<std::size_t>(k);
  if (point == 0) return "0." + t;
  std::string text = t.substr(0, point);
  text.append(point - text.size(), '0');
  text += '.';
  text += t.size() > point ? t.substr(point) : "0";
  return text;
}

// 0.t * 10^k written as d.ddd e(k-1), the exponent of the first digit.
std::string exponentNotation(const std::string& t, int32_t k) {
  std::string text(1, t[0]);
  text += '.';
  text += t.size() > 1 ? t.substr(1) : "0";
  text += 'e';
  text += itos(k - 1);
  return text;
}

}  // namespace

std::string formatRealFloat(double x) {
  if (std::isnan(x)) return "NaN";
  if (std::isinf(x)) return "Infinity";
  const Digits d = floatToDigits(x);
  const std::string t = digitText(d.digits);
  // k in 0..7 is exactly zero or 0.1 <= x < 10^7: no double below 0.1 has
  // an interval reaching past 0.1, and 10^7 is a double.
  if (d.exponent >= 0 && d.exponent <= 7) return fixedNotation(t, d.exponent);
  return exponentNotation(t, d.exponent);
}

std::string showSignedFloat(double x) {
  // x < 0 is false for every NaN, so a NaN with its sign bit set still reads
  // "NaN"; negative zero compares equal to zero and needs its bits checked.
  if (x < 0 || std::bit_cast<uint64_t>(x) == negativeZeroBits) return "-" + formatRealFloat(-x);
  return formatRealFloat(x);
}

}  // namespace Numbers
