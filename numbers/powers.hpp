#pragma once

#include <gmpxx.h>

#include <cstdint>

namespace Numbers {

// base^n exactly. 2^0 .. 2^1100 and 10^0 .. 10^324 are each computed once, on
// first use, and kept; every other power is computed afresh at each call.
mpz_class expt(uint32_t base, uint32_t n);

}  // namespace Numbers
