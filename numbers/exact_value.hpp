#pragma once

#include <gmpxx.h>

#include <cstdint>
#include <optional>
#include <span>

#include "numbers/lexeme.hpp"

namespace Numbers {

// d1 * base^(k-1) + ... + dk, for a base from 2 to 16, in better than
// quadratic time in k.
mpz_class valInteger(int32_t base, std::span<const uint8_t> digits);

// The exact value of a literal, in lowest terms. The power of ten its
// exponent calls for must be small enough to be built.
mpq_class numberToRational(const Number& number);

// The exact value of a literal, or none when it is too large for any double
// whose exponent lies in (lower, upper). A decimal exponent that puts the
// literal far outside that range is decided without building its power of
// ten; a literal far below it is zero.
std::optional<mpq_class> numberToRangedRational(int32_t lower, int32_t upper, const Number& number);

}  // namespace Numbers
