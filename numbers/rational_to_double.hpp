#pragma once

#include <gmpxx.h>

namespace Numbers {

// The double nearest to n / d (n >= 0, d >= 1), ties to even, with gradual
// underflow and overflow to +Infinity, found by exact integer arithmetic.
double rationalToDouble(const mpz_class& n, const mpz_class& d);

}  // namespace Numbers
