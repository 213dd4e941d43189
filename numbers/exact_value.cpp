#include "numbers/exact_value.hpp"

#include <algorithm>
#include <bit>
#include <stdexcept>

namespace Numbers {

namespace {

mpz_class fromCount(std::size_t n) { return mpz_class(static_cast<unsigned long>(n)); }

mpz_class power(unsigned long base, unsigned long exponent) {
  mpz_class p;
  mpz_ui_pow_ui(p.get_mpz_t(), base, exponent);
  return p;
}

unsigned long powerOfTenExponent(const mpz_class& k) {
  if (!mpz_fits_ulong_p(k.get_mpz_t())) throw std::length_error("power of ten too large to build");
  return mpz_get_ui(k.get_mpz_t());
}

// m / 10^j in lowest terms. The only common factors are twos and fives, so
// they are counted off instead of taking a general gcd, which for a
// million-digit literal would cost more than all the rest of the reading.
mpq_class overPowerOfTen(const mpz_class& m, unsigned long j) {
  mpq_class q;
  if (sgn(m) == 0) return q;
  const unsigned long twos = std::min<unsigned long>(mpz_scan1(m.get_mpz_t(), 0), j);
  mpz_class odd;
  const mpz_class five = 5;
  const unsigned long allFives = mpz_remove(odd.get_mpz_t(), m.get_mpz_t(), five.get_mpz_t());
  const unsigned long fives = std::min(allFives, j);
  q.get_num() = (odd * power(5, allFives - fives)) >> twos;
  q.get_den() = power(5, j - fives) << (j - twos);
  return q;
}

}  // namespace

mpz_class valInteger(int32_t base, std::span<const uint8_t> digits) {
  mpz_class value;
  const auto first = std::find_if(digits.begin(), digits.end(), [](uint8_t d) { return d != 0; });
  const std::span<const uint8_t> significant(first, digits.end());
  if (significant.empty()) return value;
  // GMP's conversion takes digit values, not characters, and is
  // subquadratic. It needs room for the result: bit_width(base - 1) bits a
  // digit bound it from above.
  const auto bitsPerDigit = static_cast<std::size_t>(std::bit_width(static_cast<uint32_t>(base - 1)));
  const std::size_t limbs = (significant.size() * bitsPerDigit + GMP_NUMB_BITS - 1) / GMP_NUMB_BITS + 1;
  mp_limb_t* out = mpz_limbs_write(value.get_mpz_t(), static_cast<mp_size_t>(limbs));
  const mp_size_t used = mpn_set_str(out, significant.data(), significant.size(), base);
  mpz_limbs_finish(value.get_mpz_t(), used);
  return value;
}

mpq_class numberToRational(const Number& number) {
  if (const auto* prefixed = std::get_if<MkNumber>(&number))
    return mpq_class(valInteger(prefixed->base, prefixed->digits));
  const auto& decimal = std::get<MkDecimal>(number);
  DigitList all = decimal.integer;
  if (decimal.fraction) all.insert(all.end(), decimal.fraction->begin(), decimal.fraction->end());
  const mpz_class m = valInteger(10, all);
  mpz_class k = decimal.exponent.value_or(mpz_class(0));
  if (decimal.fraction) k -= fromCount(decimal.fraction->size());
  if (sgn(k) >= 0) return mpq_class(mpz_class(m * power(10, powerOfTenExponent(k))));
  return overPowerOfTen(m, powerOfTenExponent(-k));
}

std::optional<mpq_class> numberToRangedRational(int32_t lower, int32_t upper, const Number& number) {
  const auto* decimal = std::get_if<MkDecimal>(&number);
  if (decimal == nullptr || !decimal->exponent) return numberToRational(number);
  // p is the place of the first nonzero digit, so the value lies in
  // [10^(p+e-1), 10^(p+e)).
  auto nonzero = [](uint8_t d) { return d != 0; };
  const DigitList& integer = decimal->integer;
  const auto lead = std::find_if(integer.begin(), integer.end(), nonzero);
  mpz_class p;
  if (lead != integer.end()) {
    p = fromCount(static_cast<std::size_t>(integer.end() - lead));
  } else {
    if (!decimal->fraction) return mpq_class(0);
    const DigitList& fraction = *decimal->fraction;
    const auto first = std::find_if(fraction.begin(), fraction.end(), nonzero);
    if (first == fraction.end()) return mpq_class(0);
    p = -fromCount(static_cast<std::size_t>(first - fraction.begin()));
  }
  // s is exact, so an exponent of any size compares with its true value.
  // Past the window the value is at least 10^(upper+3), beyond 2^upper, or
  // below 10^(lower-3), less than half of the smallest subnormal.
  const mpz_class s = p + *decimal->exponent;
  if (s > upper + 3) return std::nullopt;
  if (s < lower - 3) return mpq_class(0);
  return numberToRational(number);
}

}  // namespace Numbers
