#pragma once

#include <bit>
#include <cstdint>
#include <optional>
#include <string_view>
#include <variant>

#include "numbers/read.hpp"

namespace ReadingTest {

// What an argument reads as, or none when it does not read.
inline std::optional<int32_t> asInt(std::u32string_view text) {
  const auto r = Numbers::readEither<int32_t>(text);
  if (const auto* v = std::get_if<int32_t>(&r)) return *v;
  return std::nullopt;
}

// A double's bits, so that the sign of zero and the NaN's bits count.
inline std::optional<uint64_t> asDoubleBits(std::u32string_view text) {
  const auto r = Numbers::readEither<double>(text);
  if (const auto* v = std::get_if<double>(&r)) return std::bit_cast<uint64_t>(*v);
  return std::nullopt;
}

inline std::optional<uint64_t> bitsOf(std::optional<double> x) {
  if (!x) return std::nullopt;
  return std::bit_cast<uint64_t>(*x);
}

constexpr uint64_t quietNaN = 0x7FF8000000000000;
constexpr uint64_t negativeQuietNaN = 0xFFF8000000000000;

}  // namespace ReadingTest
