#pragma once

#include <gmpxx.h>

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace Numbers {

// The kinds of token. Char and String are never produced: the scanner gives
// up at the quote that would open one, since no such token is ever
// acceptable. Eof is the end of the text (EOF itself is the C library's).
// Declared ahead of the type Number, which GCC's -Wshadow would otherwise
// take the enumerator Number to shadow.
enum class LexemeKind : uint8_t { Punc, Symbol, Ident, Number, Char, String, Eof };

// Digit values, most significant first, leading zeros kept.
using DigitList = std::vector<uint8_t>;

// A literal with the prefix 0x or 0o: base 16 or 8, at least one digit.
struct MkNumber {
  int32_t base;
  DigitList digits;
  bool operator==(const MkNumber&) const = default;
};

// A decimal literal: at least one integer digit, a fraction of at least one
// digit when there is one, and an exponent of any size.
struct MkDecimal {
  DigitList integer;
  std::optional<DigitList> fraction;
  std::optional<mpz_class> exponent;
  bool operator==(const MkDecimal&) const = default;
};

// The numeric token of an argument.
using Number = std::variant<MkNumber, MkDecimal>;

// One token of an argument's text.
struct Lexeme {
  LexemeKind kind;
  std::u32string text;  // Punc, Symbol, Ident
  Number number;        // Number
  bool operator==(const Lexeme&) const = default;
};

}  // namespace Numbers
