#include "numbers/lex_number.hpp"

#include <utility>

#include "numbers/char_class.hpp"
#include "numbers/exact_value.hpp"

namespace Numbers {

namespace {

bool startsWithDigit(int32_t base, std::u32string_view text) {
  return !text.empty() && valDig(base, text.front()).has_value();
}

// The longest run of digits of the base at the start of text.
Scanned<DigitList> digitRun(int32_t base, std::u32string_view text) {
  DigitList digits;
  std::size_t i = 0;
  for (; i < text.size(); ++i) {
    const std::optional<uint8_t> d = valDig(base, text[i]);
    if (!d) break;
    digits.push_back(*d);
  }
  return {std::move(digits), text.substr(i)};
}

std::optional<int32_t> prefixBase(char32_t letter) {
  if (letter == U'x' || letter == U'X') return 16;
  if (letter == U'o' || letter == U'O') return 8;
  return std::nullopt;
}

// 0x or 0o and at least one digit of that base; anything less is left for
// the decimal form to scan from the same 0.
std::optional<Scanned<Number>> prefixed(std::u32string_view text) {
  if (text.size() < 3 || text[0] != U'0') return std::nullopt;
  const std::optional<int32_t> base = prefixBase(text[1]);
  if (!base || !startsWithDigit(*base, text.substr(2))) return std::nullopt;
  Scanned<DigitList> digits = digitRun(*base, text.substr(2));
  return Scanned<Number>{MkNumber{*base, std::move(digits.value)}, digits.rest};
}

// A point counts only when a digit follows it; otherwise it is left over.
std::optional<Scanned<DigitList>> fraction(std::u32string_view text) {
  if (text.empty() || text.front() != U'.' || !startsWithDigit(10, text.substr(1))) return std::nullopt;
  return digitRun(10, text.substr(1));
}

// e or E, at most one sign, then at least one digit; otherwise the e is left
// over.
std::optional<Scanned<mpz_class>> exponent(std::u32string_view text) {
  if (text.empty() || (text.front() != U'e' && text.front() != U'E')) return std::nullopt;
  std::u32string_view after = text.substr(1);
  bool negative = false;
  if (!after.empty() && (after.front() == U'+' || after.front() == U'-')) {
    negative = after.front() == U'-';
    after.remove_prefix(1);
  }
  if (!startsWithDigit(10, after)) return std::nullopt;
  const Scanned<DigitList> digits = digitRun(10, after);
  mpz_class value = valInteger(10, digits.value);
  if (negative) value = -value;
  return Scanned<mpz_class>{std::move(value), digits.rest};
}

}  // namespace

Scanned<Number> lexNumber(std::u32string_view text) {
  if (std::optional<Scanned<Number>> p = prefixed(text)) return std::move(*p);
  Scanned<DigitList> integer = digitRun(10, text);
  MkDecimal literal{std::move(integer.value), std::nullopt, std::nullopt};
  std::u32string_view rest = integer.rest;
  if (std::optional<Scanned<DigitList>> f = fraction(rest)) {
    literal.fraction = std::move(f->value);
    rest = f->rest;
  }
  if (std::optional<Scanned<mpz_class>> e = exponent(rest)) {
    literal.exponent = std::move(e->value);
    rest = e->rest;
  }
  return {std::move(literal), rest};
}

}  // namespace Numbers
