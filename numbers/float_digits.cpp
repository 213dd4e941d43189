#include "numbers/float_digits.hpp"

#include <gmp.h>
#include <gmpxx.h>

#include <bit>
#include <utility>

#include "numbers/powers.hpp"

// Free-format digit generation (Burger and Dybvig) on exact integers. The
// value and its rounding interval are held as fractions over one denominator,
// so every test below is an exact comparison of integers of up to about
// 1,100 bits; no floating-point operation takes part in choosing a digit.

namespace Numbers {

namespace {

constexpr int32_t fractionBits = 52;
constexpr uint64_t hiddenBit = uint64_t{1} << fractionBits;
constexpr int32_t exponentBias = 1075;                   // 1023, plus 52 for an integer significand
constexpr int32_t subnormalExponent = 1 - exponentBias;  // -1074

// x = f * 2^e exactly, with f the integer significand.
struct Significand {
  uint64_t f;
  int32_t e;
};

Significand splitDouble(double x) {
  const uint64_t bits = std::bit_cast<uint64_t>(x);
  const uint64_t fraction = bits & (hiddenBit - 1);
  const auto biased = static_cast<int32_t>((bits >> fractionBits) & 0x7ff);
  if (biased == 0) return {fraction, subnormalExponent};
  return {hiddenBit | fraction, biased - exponentBias};
}

// The largest L with 2^L <= x: the position of the leading one bit.
int32_t leadingBitPosition(Significand v) { return static_cast<int32_t>(std::bit_width(v.f)) - 1 + v.e; }

// GMP takes a single limb from an unsigned long, which is 32 bits on the ARM
// build; importing the word keeps all 53 bits there too.
mpz_class fromUint64(uint64_t v) {
  mpz_class z;
  mpz_import(z.get_mpz_t(), 1, -1, sizeof v, 0, 0, &v);
  return z;
}

// x = r/s; the rounding interval is the open interval (x - mMinus/s,
// x + mPlus/s). Every quantity carries one extra factor of 2 (4 where the
// lower half-gap is the smaller) so that the half-gaps are whole numbers.
struct Interval {
  mpz_class r;
  mpz_class s;
  mpz_class mPlus;
  mpz_class mMinus;
};

Interval roundingInterval(Significand v) {
  const mpz_class f = fromUint64(v.f);
  // Below a power of two the doubles are twice as dense, so the half-gap
  // down is half the half-gap up. 2^-1022 is the exception: the largest
  // subnormal lies below it at the same spacing as above.
  const bool narrowBelow = v.f == hiddenBit && v.e > subnormalExponent;
  if (v.e >= 0) {
    const mpz_class ulp = expt(2, static_cast<uint32_t>(v.e));
    if (narrowBelow) return {4 * f * ulp, 4, 2 * ulp, ulp};
    return {2 * f * ulp, 2, ulp, ulp};
  }
  const mpz_class scale = expt(2, static_cast<uint32_t>(-v.e));
  if (narrowBelow) return {4 * f, 4 * scale, 2, 1};
  return {2 * f, 2 * scale, 1, 1};
}

// 8651/28738 lies 5.4e-10 below log10(2), too little to move L * log10(2)
// across an integer anywhere in -1074 <= L <= 1023. The truncated quotient
// is then floor(L * log10(2)) for L >= 0 and its ceiling for L < 0, and as
// 2^L <= x < 2^(L+1) the result is k or k - 1. |L * 8651| < 9.3e6 fits.
int32_t estimateExponent(int32_t leadingBit) {
  const int32_t k = leadingBit * 8651 / 28738;
  return leadingBit >= 0 ? k + 1 : k;
}

// Whether the upper end r/s + mPlus/s lies above 10^k. An upper end equal to
// 10^k does not count: it is outside the open interval.
bool upperEndAbove(const Interval& iv, int32_t k) {
  const mpz_class upper = iv.r + iv.mPlus;
  if (k >= 0) return upper > iv.s * expt(10, static_cast<uint32_t>(k));
  return upper * expt(10, static_cast<uint32_t>(-k)) > iv.s;
}

// Divide the interval by 10^k, keeping integers: for k >= 0 the denominator
// grows; for k < 0 the numerators do instead.
Interval scaleToFirstDigit(Interval iv, int32_t k) {
  if (k >= 0) {
    iv.s *= expt(10, static_cast<uint32_t>(k));
  } else {
    const mpz_class scale = expt(10, static_cast<uint32_t>(-k));
    iv.r *= scale;
    iv.mPlus *= scale;
    iv.mMinus *= scale;
  }
  return iv;
}

// Replaces R by 10 R mod S and returns the quotient. R < S on entry, so the
// quotient is below 10 and fits in four bits: it is found bit by bit,
// subtracting 8 S, 4 S, 2 S and S where they fit. That costs four
// comparisons, mostly settled by the top limbs, and at most three
// subtractions, instead of a long division with its normalising shifts.
class DigitDivider {
 public:
  explicit DigitDivider(const mpz_class& s) : s_(s), eightS_(8 * s), fourS_(4 * s), twoS_(2 * s) {}

  int32_t nextDigit(mpz_class& r) const {
    mpz_ptr R = r.get_mpz_t();
    mpz_mul_ui(R, R, 10);
    // Largest multiple first: each subtraction leaves R below the multiple
    // just tried, so the next one down decides the next bit.
    int32_t d = takeMultiple(R, eightS_, 8);
    d += takeMultiple(R, fourS_, 4);
    d += takeMultiple(R, twoS_, 2);
    d += takeMultiple(R, s_, 1);
    return d;
  }

 private:
  // Subtracts the multiple of S from R if it fits; the weight is its share
  // of the digit.
  static int32_t takeMultiple(mpz_ptr R, const mpz_class& multiple, int32_t weight) {
    if (mpz_cmp(R, multiple.get_mpz_t()) < 0) return 0;
    mpz_sub(R, R, multiple.get_mpz_t());
    return weight;
  }

  const mpz_class& s_;
  mpz_class eightS_;
  mpz_class fourS_;
  mpz_class twoS_;
};

// Invariant at the top of each step: R/S is the part of x/10^k not yet
// written, shifted so that the next digit is the integer part of 10 R/S, and
// M+/S, M-/S are the half-gaps at the same scale.
std::vector<int32_t> generateDigits(Interval iv) {
  const DigitDivider divider(iv.s);
  mpz_srcptr S = iv.s.get_mpz_t();
  mpz_ptr R = iv.r.get_mpz_t();
  mpz_ptr mPlus = iv.mPlus.get_mpz_t();
  // Away from powers of two the half-gaps are equal; one of them then
  // serves for both and is scaled once per step.
  const bool symmetric = iv.mPlus == iv.mMinus;
  mpz_ptr mMinus = symmetric ? mPlus : iv.mMinus.get_mpz_t();
  // Reused across the steps, so the loop allocates nothing once it has
  // grown to the size of S.
  mpz_class scratchHolder;
  mpz_ptr scratch = scratchHolder.get_mpz_t();

  std::vector<int32_t> digits;
  digits.reserve(17);
  for (;;) {
    // a. The next digit, and the half-gaps at the scale of the next step.
    const int32_t d = divider.nextDigit(iv.r);
    mpz_mul_ui(mPlus, mPlus, 10);
    if (!symmetric) mpz_mul_ui(mMinus, mMinus, 10);

    // b. low: stopping at d leaves R/S below the lower half-gap, so the
    // digits so far lie strictly above the lower end. high: the digits with
    // d raised lie strictly below the upper end.
    const bool low = mpz_cmp(R, mMinus) < 0;
    mpz_add(scratch, R, mPlus);
    const bool high = mpz_cmp(scratch, S) > 0;

    // c. Stop at the first digit that makes either string qualify; when both
    // do, take the nearer, and on a tie (2R = S) the raised one.
    if (!low && !high) {
      digits.push_back(d);
      continue;
    }
    if (low && high) {
      mpz_mul_2exp(scratch, R, 1);
      digits.push_back(mpz_cmp(scratch, S) < 0 ? d : d + 1);
    } else {
      digits.push_back(low ? d : d + 1);
    }
    return digits;
  }
}

}  // namespace

Digits floatToDigits(double x) {
  if (x == 0) return {{0}, 0};

  // Step 1: x = f * 2^e and its leading bit.
  const Significand v = splitDouble(x);

  // Step 2: x and its interval as fractions of exact integers.
  Interval iv = roundingInterval(v);

  // Step 3: a decimal exponent from the leading bit alone, k or one too low.
  int32_t k = estimateExponent(leadingBitPosition(v));

  // Step 4: the smallest k with the upper end at most 10^k; this moves k by at
  // most one.
  while (upperEndAbove(iv, k)) ++k;

  // Steps 5 and 6: scale to x / 10^k and generate the digits.
  return {generateDigits(scaleToFirstDigit(std::move(iv), k)), k};
}

}  // namespace Numbers
