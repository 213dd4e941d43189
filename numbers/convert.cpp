/*
 * Turns one scanned token into a 32-bit integer or a double by way of exact GMP values. Integers
 * pass through numberToInteger and wrap in integerToInt; number literals for a double stay exact
 * fractions until rationalToDouble. Conversion sees no sign: the negate functions apply a minus to
 * the finished result.
 */
#include "numbers/convert.hpp"

#include <bit>
#include <limits>

#include "numbers/exact_value.hpp"
#include "numbers/rational_to_double.hpp"

namespace Numbers {

namespace {

// The exponents e of the positive normal doubles, 2^(e-1) <= x < 2^e.
constexpr int32_t lowerExponent = -1021;
constexpr int32_t upperExponent = 1024;

constexpr uint64_t signBit = uint64_t{1} << 63;
constexpr uint64_t quietNaNBits = 0x7FF8000000000000;

}  // namespace

std::optional<mpz_class> numberToInteger(const Number& number) {
  if (const auto* prefixed = std::get_if<MkNumber>(&number)) return valInteger(prefixed->base, prefixed->digits);
  const auto& decimal = std::get<MkDecimal>(number);
  // Decided by form, not by value: 1e3 is refused although it is whole.
  if (decimal.fraction || decimal.exponent) return std::nullopt;
  return valInteger(10, decimal.integer);
}

int32_t integerToInt(const mpz_class& v) {
  // The low limb holds the magnitude's low 32 bits whatever the limb size.
  const auto low = static_cast<uint32_t>(mpz_getlimbn(v.get_mpz_t(), 0));
  // For -1, low is 1 and 0u - 1 is 4294967295, which casts to -1; 2^32 + 5 gives 5.
  return static_cast<int32_t>(sgn(v) < 0 ? 0u - low : low);
}

std::optional<int32_t> convertInt(const Lexeme& token) {
  if (token.kind != LexemeKind::Number) return std::nullopt;
  const std::optional<mpz_class> v = numberToInteger(token.number);
  if (!v) return std::nullopt;
  return integerToInt(*v);
}

std::optional<double> convertFrac(const Lexeme& token) {
  if (token.kind == LexemeKind::Ident) {
    if (token.text == U"Infinity") return std::numeric_limits<double>::infinity();
    if (token.text == U"NaN") return std::bit_cast<double>(quietNaNBits);
    return std::nullopt;
  }
  if (token.kind != LexemeKind::Number) return std::nullopt;
  const std::optional<mpq_class> q = numberToRangedRational(lowerExponent, upperExponent, token.number);
  // None here means too large, not refused, so the token still converts.
  if (!q) return std::numeric_limits<double>::infinity();
  return rationalToDouble(q->get_num(), q->get_den());
}

int32_t negateInt(int32_t x) { return static_cast<int32_t>(0u - static_cast<uint32_t>(x)); }

// Flipping the bit turns 0.0 into -0.0, where 0 - x would give +0.0, and it changes the sign of a
// NaN too.
double negateFrac(double x) { return std::bit_cast<double>(std::bit_cast<uint64_t>(x) ^ signBit); }

}  // namespace Numbers
