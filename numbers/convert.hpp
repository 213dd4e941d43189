#pragma once

#include <gmpxx.h>

#include <cstdint>
#include <optional>

#include "numbers/lexeme.hpp"

namespace Numbers {

// The value of the token after an optional minus sign, or none when the type
// refuses it: the 32-bit integer takes integer literals only, the double
// every literal and the words NaN and Infinity.
std::optional<int32_t> convertInt(const Lexeme& token);
std::optional<double> convertFrac(const Lexeme& token);

// The value of a literal without fraction or exponent; none for the others.
std::optional<mpz_class> numberToInteger(const Number& number);

// The 32-bit integer congruent to v modulo 2^32.
int32_t integerToInt(const mpz_class& v);

// The effect of a minus sign before the token: two's complement negation,
// which leaves INT32_MIN as it is, and a flip of the double's sign bit.
int32_t negateInt(int32_t x);
double negateFrac(double x);

}  // namespace Numbers
