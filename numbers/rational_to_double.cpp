#include "numbers/rational_to_double.hpp"

#include <bit>
#include <cstdint>
#include <limits>

namespace Numbers {

namespace {

constexpr int64_t significandBits = 52;  // stored; one more is implicit
constexpr int64_t minExponent = -1022;   // of the smallest normal, 2^-1022
constexpr int64_t maxExponent = 1023;    // of the largest finite double

int64_t bitLength(const mpz_class& x) { return static_cast<int64_t>(mpz_sizeinbase(x.get_mpz_t(), 2)); }

mpz_class shifted(const mpz_class& x, int64_t bits) {
  return bits >= 0 ? mpz_class(x << static_cast<mp_bitcnt_t>(bits)) : mpz_class(x >> static_cast<mp_bitcnt_t>(-bits));
}

// The exponent e with 2^e <= n/d < 2^(e+1), given e0 = bitLength(n) -
// bitLength(d), which leaves only e0 and e0 - 1.
int64_t binaryExponent(const mpz_class& n, const mpz_class& d, int64_t e0) {
  const bool atLeast = e0 >= 0 ? n >= shifted(d, e0) : shifted(n, -e0) >= d;
  return atLeast ? e0 : e0 - 1;
}

uint64_t toUint64(const mpz_class& x) {  // x < 2^64
  uint64_t v = 0;
  mpz_export(&v, nullptr, -1, sizeof v, 0, 0, x.get_mpz_t());
  return v;
}

}  // namespace

double rationalToDouble(const mpz_class& n, const mpz_class& d) {
  constexpr double infinity = std::numeric_limits<double>::infinity();
  if (sgn(n) == 0) return 0.0;
  // n/d lies in (2^(e0-1), 2^(e0+1)); the ends of the range are settled
  // before any shift that large is made.
  const int64_t e0 = bitLength(n) - bitLength(d);
  if (e0 - 1 > maxExponent) return infinity;
  if (e0 + 1 <= minExponent - significandBits - 1) return 0.0;  // at most 2^-1075
  const int64_t e = binaryExponent(n, d, e0);
  if (e > maxExponent) return infinity;

  // The weight of the last significand bit: 2^(e-52) for a normal result,
  // 2^-1074 for every subnormal one.
  const int64_t lsb = (e < minExponent ? minExponent : e) - significandBits;
  mpz_class q;
  mpz_class r;
  const mpz_class scaledN = lsb < 0 ? shifted(n, -lsb) : n;
  const mpz_class scaledD = lsb > 0 ? shifted(d, lsb) : d;
  mpz_tdiv_qr(q.get_mpz_t(), r.get_mpz_t(), scaledN.get_mpz_t(), scaledD.get_mpz_t());
  const int half = cmp(mpz_class(r << 1), scaledD);
  if (half > 0 || (half == 0 && mpz_odd_p(q.get_mpz_t()))) ++q;

  // q is at most 2^53 (2^52 for a subnormal). Adding it to the exponent
  // field lets a carry out of the significand raise the exponent, up to the
  // smallest normal or to infinity's bit pattern.
  const uint64_t significand = toUint64(q);
  const uint64_t exponentField = e < minExponent ? 0 : static_cast<uint64_t>(e - minExponent) << significandBits;
  return std::bit_cast<double>(exponentField + significand);
}

}  // namespace Numbers
