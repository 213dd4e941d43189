// The text of doubles against references written elsewhere: std::from_chars
// (correctly rounded) must read every text back to the same bits, and where
// the digits differ from std::to_chars' shortest ones, exact arithmetic must
// show that the difference is one of the two this text makes on purpose.

#include <gmpxx.h>
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

#include "numbers/float_text.hpp"
#include "tests/sanitized_build.hpp"

namespace {

// A quarter keeps the sanitized run to a few seconds.
constexpr uint64_t countScale = SanitizedBuild::sanitized ? 4 : 1;

constexpr uint64_t fractionMask = (uint64_t{1} << 52) - 1;
constexpr uint64_t signBit = uint64_t{1} << 63;

// ---------------------------------------------------------------------------
// Exact arithmetic on the reference's side, independent of the code tested.

mpz_class fromUint64(uint64_t v) {
  mpz_class z;
  mpz_import(z.get_mpz_t(), 1, -1, sizeof v, 0, 0, &v);
  return z;
}

// A positive decimal D * 10^q.
struct Decimal {
  uint64_t d;
  int32_t q;
};

// c * 2^t.
struct Dyadic {
  mpz_class c;
  int32_t t;
};

mpq_class powerOfTen(int32_t q) {
  mpz_class ten;
  mpz_ui_pow_ui(ten.get_mpz_t(), 10, static_cast<unsigned long>(std::abs(q)));
  return q >= 0 ? mpq_class(ten) : mpq_class(mpz_class(1), ten);
}

mpq_class rational(Decimal v) { return mpq_class(fromUint64(v.d)) * powerOfTen(v.q); }

mpq_class rational(const Dyadic& w) {
  mpq_class r(w.c);
  if (w.t >= 0) return r << static_cast<mp_bitcnt_t>(w.t);
  return r >> static_cast<mp_bitcnt_t>(-w.t);
}

// x = f * 2^e read from the bits, with the ends of its rounding interval,
// each c * 2^t with c odd: the upper (2f + 1) * 2^(e-1); the lower
// (2f - 1) * 2^(e-1), or (4f - 1) * 2^(e-2) at a power of two above 2^-1022,
// where the doubles below are twice as dense.
struct Interval {
  Dyadic x;
  Dyadic lower;
  Dyadic upper;
};

Interval roundingInterval(double x) {
  const uint64_t bits = std::bit_cast<uint64_t>(x);
  const auto biased = static_cast<int32_t>((bits >> 52) & 0x7ff);
  const uint64_t fraction = bits & fractionMask;
  const mpz_class f = fromUint64(biased == 0 ? fraction : fraction | (uint64_t{1} << 52));
  const int32_t e = biased == 0 ? -1074 : biased - 1075;
  const bool narrowBelow = fraction == 0 && biased > 1;
  Dyadic lower = narrowBelow ? Dyadic{4 * f - 1, e - 2} : Dyadic{2 * f - 1, e - 1};
  return {{f, e}, std::move(lower), {2 * f + 1, e - 1}};
}

// With c odd, D * 10^q = c * 2^t needs the powers of two on both sides to
// match, which rules out almost every value before any big number is made.
bool equalsEnd(Decimal v, const Dyadic& end) {
  if (std::countr_zero(v.d) + v.q != end.t) return false;
  return rational(v) == rational(end);
}

bool onEndPoint(const Interval& iv, Decimal v) { return equalsEnd(v, iv.lower) || equalsEnd(v, iv.upper); }

// Whether no string of fewer digits than v (which lies inside) does. With
// v's first digit at 10^p, such a string is a multiple of 10^(q+1) if it is
// at least 10^p; if it is below, 10^p itself lies inside, between it and v.
// Either way a multiple of 10^(q+1) lies inside, and then so does the one
// next to x on the same side: testing the two around x suffices.
bool noShorterInside(const Interval& iv, Decimal v, int32_t length) {
  if (length == 1) return true;
  const mpq_class grid = powerOfTen(v.q + 1);
  const mpq_class ratio = rational(iv.x) / grid;
  mpz_class below;
  mpz_fdiv_q(below.get_mpz_t(), ratio.get_num_mpz_t(), ratio.get_den_mpz_t());
  return below * grid <= rational(iv.lower) && (below + 1) * grid >= rational(iv.upper);
}

// ---------------------------------------------------------------------------
// The two texts compared, each read as its significant digits.

struct Shortest {
  Decimal value;   // without leading or trailing zeros
  int32_t length;  // number of significant digits
};

// A decimal text "[-]I[.F][e[+|-]X]": this text's or to_chars'.
Shortest significantDigits(std::string_view text) {
  std::size_t i = text[0] == '-' ? 1 : 0;
  uint64_t d = 0;
  int32_t length = 0;
  int32_t fractionDigits = 0;
  int32_t pendingZeros = 0;  // zeros not yet known to be followed by a digit
  bool afterPoint = false;
  for (; i < text.size() && text[i] != 'e'; ++i) {
    if (text[i] == '.') {
      afterPoint = true;
      continue;
    }
    if (afterPoint) ++fractionDigits;
    const auto digit = static_cast<uint64_t>(text[i] - '0');
    if (digit == 0) {
      if (length > 0) ++pendingZeros;
      continue;
    }
    for (; pendingZeros > 0; --pendingZeros, ++length) d *= 10;
    d = d * 10 + digit;
    ++length;
  }
  int32_t exponent = 0;
  if (i < text.size()) {
    i += text[i + 1] == '+' ? 2 : 1;
    std::from_chars(text.data() + i, text.data() + text.size(), exponent);
  }
  return {{d, exponent - fractionDigits + pendingZeros}, length};
}

std::string toCharsShortest(double x) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::scientific);
  return {buffer, result.ptr};
}

// ---------------------------------------------------------------------------
// One value.

struct Tally {
  uint64_t ties = 0;       // x halfway between two digit strings, ours the raised one
  uint64_t endPoints = 0;  // to_chars' digits on an end point of the interval
};

::testing::AssertionResult readsBack(double x, const std::string& text) {
  double back = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, back);
  if (ec != std::errc() || ptr != end) return ::testing::AssertionFailure() << text << " does not read";
  if (std::bit_cast<uint64_t>(back) != std::bit_cast<uint64_t>(x)) {
    return ::testing::AssertionFailure() << text << " reads back as " << std::bit_cast<uint64_t>(back) << ", not "
                                         << std::bit_cast<uint64_t>(x);
  }
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult agreesWithReference(double x, Tally& tally) {
  const std::string text = Numbers::showSignedFloat(x);
  if (auto read = readsBack(x, text); !read) return read;
  if (x == 0) return ::testing::AssertionSuccess();

  const double magnitude = std::fabs(x);
  const Interval iv = roundingInterval(magnitude);
  const Shortest ours = significantDigits(text);
  const Shortest theirs = significantDigits(toCharsShortest(magnitude));
  auto fail = [&]() {
    return ::testing::AssertionFailure() << "text " << text << ", digits " << ours.value.d << "e" << ours.value.q
                                         << ", to_chars " << theirs.value.d << "e" << theirs.value.q << ": ";
  };

  // Reading back as x puts the digits inside the closed interval; not being
  // an end point puts them strictly inside.
  if (ours.length > 17) return fail() << "more than 17 digits";
  if (onEndPoint(iv, ours.value)) return fail() << "an end point of the interval";

  if (ours.value.d == theirs.value.d && ours.value.q == theirs.value.q) return ::testing::AssertionSuccess();

  // End points: to_chars keeps the end points of an even significand's
  // interval. Without them the shortest string inside can be much longer:
  // 5e22 lies halfway between two doubles, and the nearer one, written 5e+22
  // by to_chars, needs 17 digits here. The digits must still be the shortest
  // inside the open interval.
  if (onEndPoint(iv, theirs.value)) {
    ++tally.endPoints;
    if (ours.length < theirs.length) return fail() << "shorter than to_chars' closed-interval string";
    if (!noShorterInside(iv, ours.value, ours.length)) return fail() << "a shorter string lies inside";
    return ::testing::AssertionSuccess();
  }

  // Ties: otherwise the strings are the two candidates of one length, x lies
  // exactly halfway between them (2x = ours + theirs), and ours is the raised
  // one.
  ++tally.ties;
  if (ours.length != theirs.length || ours.value.q != theirs.value.q || ours.value.d != theirs.value.d + 1) {
    return fail() << "neither a raised last digit nor an end point";
  }
  const Decimal sum{ours.value.d + theirs.value.d, ours.value.q};
  if (rational(sum) != 2 * rational(iv.x)) return fail() << "raised digit without an exact tie";
  return ::testing::AssertionSuccess();
}

// ---------------------------------------------------------------------------
// Classes of doubles, each drawn from a fixed seed.

using Draw = std::function<double(std::mt19937_64&)>;

double fromBits(uint64_t bits) { return std::bit_cast<double>(bits); }

// Every finite bit pattern alike: all exponents, both signs.
double anyFinite(std::mt19937_64& random) {
  for (;;) {
    const uint64_t bits = random();
    if (((bits >> 52) & 0x7ff) != 0x7ff) return fromBits(bits);
  }
}

// Every subnormal alike, both signs.
double subnormal(std::mt19937_64& random) {
  const uint64_t bits = random();
  return fromBits((bits & signBit) | ((bits & fractionMask) | 1));
}

// An integer of 1 to 64 bits, rounded to a double beyond 53.
double integer(std::mt19937_64& random) {
  const uint64_t bits = random();
  const auto width = static_cast<int32_t>(bits % 64) + 1;
  const uint64_t n = random() >> (64 - width);
  const double magnitude = static_cast<double>(n);
  return (bits & signBit) != 0 ? -magnitude : magnitude;
}

// Doubles from 2^40 to 2^61, with up to 12 bits below the point or a few
// units apart: their exact decimals are 17 to 19 digits long, where the two
// last-digit candidates often tie and an end point is often a shortest
// string.
double shortFraction(std::mt19937_64& random) {
  const uint64_t bits = random();
  const auto biased = static_cast<uint64_t>(1075 - 12 + static_cast<int32_t>(bits % 20));
  return fromBits((bits & signBit) | (biased << 52) | (random() & fractionMask));
}

// The double nearest a random decimal of 1 to 17 digits, or one of its two
// neighbours: short decimals are where an end point of an interval can be a
// shortest string.
double nearShortDecimal(std::mt19937_64& random) {
  uint64_t bits = 0;
  double x = 0;
  for (std::errc ec = std::errc::result_out_of_range; ec != std::errc();) {  // redraw past the range
    bits = random();
    const auto length = static_cast<int32_t>(bits % 17) + 1;
    std::string text = std::to_string(random() % 9 + 1);
    for (int32_t i = 1; i < length; ++i) text += static_cast<char>('0' + random() % 10);
    text += "e" + std::to_string(static_cast<int32_t>((bits >> 8) % 640) - 340);
    ec = std::from_chars(text.data(), text.data() + text.size(), x).ec;
  }
  switch ((bits >> 20) % 3) {
    case 0:
      x = std::nextafter(x, 0.0);
      break;
    case 1:
      x = std::nextafter(x, std::numeric_limits<double>::max());
      break;
    default:
      break;
  }
  return (bits & signBit) != 0 ? -x : x;
}

Tally checkDrawn(const Draw& draw, uint64_t count, uint64_t seed) {
  std::mt19937_64 random(seed);
  Tally tally;
  for (uint64_t i = 0; i < count / countScale; ++i) {
    const double x = draw(random);
    EXPECT_TRUE(agreesWithReference(x, tally)) << "value " << i;
    if (::testing::Test::HasFailure()) break;
  }
  return tally;
}

TEST(FloatTextReference, AnyFinite) { checkDrawn(anyFinite, 400'000, 1); }

TEST(FloatTextReference, Subnormal) { checkDrawn(subnormal, 100'000, 2); }

TEST(FloatTextReference, Integer) { checkDrawn(integer, 150'000, 3); }

TEST(FloatTextReference, ShortFractionTies) {
  const Tally tally = checkDrawn(shortFraction, 150'000, 4);
  EXPECT_GT(tally.ties, 0u);
}

TEST(FloatTextReference, NearShortDecimalEndPoints) {
  const Tally tally = checkDrawn(nearShortDecimal, 200'000, 5);
  EXPECT_GT(tally.endPoints, 0u);
}

// Every power of two of either sign, where the interval is lopsided.
TEST(FloatTextReference, PowersOfTwo) {
  Tally tally;
  for (int32_t p = -1074; p <= 1023; ++p) {
    for (const double sign : {1.0, -1.0}) {
      ASSERT_TRUE(agreesWithReference(sign * std::ldexp(1.0, p), tally)) << "2^" << p;
    }
  }
}

TEST(FloatTextReference, NonFiniteReadBack) {
  const uint64_t nans[] = {0x7ff8000000000000, 0xfff8000000000000, 0x7ff0000000000001,
                           0xfff0000000000001, 0x7fffffffffffffff, 0xffffffffffffffff};
  for (const uint64_t bits : nans) {
    const std::string text = Numbers::showSignedFloat(fromBits(bits));
    double back = 0;
    std::from_chars(text.data(), text.data() + text.size(), back);
    EXPECT_TRUE(std::isnan(back)) << text;
  }
  for (const double x : {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()}) {
    EXPECT_TRUE(readsBack(x, Numbers::showSignedFloat(x)));
  }
}

}  // namespace
