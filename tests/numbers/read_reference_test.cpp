#include <gmpxx.h>
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <system_error>

#include "tests/numbers/reading.hpp"
#include "tests/sanitized_build.hpp"

namespace {

// Over a million literals normally; a twentieth under the sanitizers.
constexpr int scale = SanitizedBuild::sanitized ? 20 : 1;

// The C++ library's from_chars rounds correctly but leaves its result alone
// when it would be zero or infinite; glibc's strtod, correct as well, gives
// those.
double reference(const std::string& literal) {
  double v = 0;
  const auto [end, ec] = std::from_chars(literal.data(), literal.data() + literal.size(), v);
  EXPECT_EQ(end, literal.data() + literal.size()) << literal;
  if (ec == std::errc::result_out_of_range) return std::strtod(literal.c_str(), nullptr);
  return v;
}

class Literals {
 public:
  explicit Literals(uint64_t seed) : rng_(seed) {}

  // Random digits, a random point and an exponent anywhere from far below
  // the smallest subnormal to far above the largest double.
  std::string random() {
    const int count = pick(0, 9) == 0 ? pick(21, 800) : pick(1, 20);
    std::string digits;
    for (int i = 0; i < count; ++i) digits += static_cast<char>('0' + pick(0, 9));
    std::string literal = sign();
    const int point = pick(0, count);
    if (point == 0 || point == count) {
      literal += digits;
    } else {
      literal +=
          digits.substr(0, static_cast<std::size_t>(point)) + "." + digits.substr(static_cast<std::size_t>(point));
    }
    if (pick(0, 9) != 0) {
      const int exponent = pick(0, 49) == 0 ? pick(-100000, 100000) : pick(-345, 310) - point;
      literal += (pick(0, 1) ? "e" : "E") + std::to_string(exponent);
    }
    return literal;
  }

  // The exact midpoint between a random double and the next one up, in
  // full or cut to 17 to 40 digits, then nudged by one unit in its last
  // digit or left alone.
  std::string nearHalfway() {
    const uint64_t b = rng_() % 0x7FEFFFFFFFFFFFFF;  // finite, below the largest
    const int64_t field = static_cast<int64_t>(b >> 52);
    const uint64_t significand = (b & 0xFFFFFFFFFFFFF) | (field == 0 ? 0 : uint64_t{1} << 52);
    // midpoint = (2 significand + 1) * 2^(lsb - 1)
    const int64_t lsb = (field == 0 ? 1 : field) - 1075;
    mpz_class m;
    mpz_import(m.get_mpz_t(), 1, -1, sizeof significand, 0, 0, &significand);
    m = 2 * m + 1;
    int64_t decimalExponent = 0;
    const int64_t e = lsb - 1;
    if (e >= 0) {
      m <<= static_cast<mp_bitcnt_t>(e);
    } else {
      mpz_class five;
      mpz_ui_pow_ui(five.get_mpz_t(), 5, static_cast<unsigned long>(-e));
      m *= five;
      decimalExponent = e;
    }
    std::string digits = m.get_str();
    if (pick(0, 1) == 0 && digits.size() > 17) {
      const auto keep = static_cast<std::size_t>(pick(17, 40));
      if (keep < digits.size()) {
        decimalExponent += static_cast<int64_t>(digits.size() - keep);
        digits.resize(keep);
      }
    }
    mpz_class nudged(digits);
    nudged += pick(-1, 1);
    digits = nudged.get_str();
    return sign() + digits.substr(0, 1) + "." + (digits.size() > 1 ? digits.substr(1) : "0") + "e" +
           std::to_string(decimalExponent + static_cast<int64_t>(digits.size()) - 1);
  }

 private:
  int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
  std::string sign() { return pick(0, 7) == 0 ? "-" : ""; }

  std::mt19937_64 rng_;
};

void agreeWithReference(std::string (Literals::*next)(), int count, uint64_t seed) {
  Literals literals(seed);
  int failures = 0;
  for (int i = 0; i < count && failures < 10; ++i) {
    const std::string literal = (literals.*next)();
    const std::optional<uint64_t> got = ReadingTest::asDoubleBits(std::u32string(literal.begin(), literal.end()));
    const uint64_t want = std::bit_cast<uint64_t>(reference(literal));
    if (got != want) {
      ++failures;
      ADD_FAILURE() << literal << " read as " << (got ? std::to_string(*got) : "nothing") << ", want " << want;
    }
  }
}

TEST(ReadReference, RandomLiterals) { agreeWithReference(&Literals::random, 700000 / scale, 0x7A5C0FFEE); }

TEST(ReadReference, NearHalfway) { agreeWithReference(&Literals::nearHalfway, 400000 / scale, 0xD1CE5); }

}  // namespace
