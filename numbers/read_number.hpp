#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string_view>
#include <utility>

#include "numbers/lex.hpp"
#include "numbers/lexeme.hpp"

namespace Numbers {

// A parser: the value read from the start of the text and the text after it,
// or none.
template <class T>
using Parser = std::function<std::optional<Scanned<T>>(std::u32string_view)>;

// What p reads, bare or inside any number of balanced pairs of parentheses,
// for a p that never begins with an opening parenthesis: then each "(" can
// only open a pair, and the pairs are counted rather than descended into, so
// the depth is bounded by the text alone and not by the stack.
template <class T>
Parser<T> parens(Parser<T> p) {
  return [p = std::move(p)](std::u32string_view text) -> std::optional<Scanned<T>> {
    const Lexeme open{LexemeKind::Punc, U"(", {}};
    const Lexeme close{LexemeKind::Punc, U")", {}};
    std::size_t depth = 0;
    while (const std::optional<std::u32string_view> inside = expect(open, text)) {
      text = *inside;
      ++depth;
    }
    std::optional<Scanned<T>> r = p(text);
    if (!r) return std::nullopt;
    for (; depth > 0; --depth) {
      const std::optional<std::u32string_view> after = expect(close, r->rest);
      if (!after) return std::nullopt;
      r->rest = *after;
    }
    return r;
  };
}

// One argument of a numeric type: parenthesised, an optional minus sign
// token, and one token that convert accepts; negate gives the effect of the
// minus sign.
template <class T>
Parser<T> readNumber(std::function<std::optional<T>(const Lexeme&)> convert, std::function<T(T)> negate) {
  Parser<T> signedLiteral = [convert = std::move(convert),
                             negate = std::move(negate)](std::u32string_view text) -> std::optional<Scanned<T>> {
    std::optional<Scanned<Lexeme>> token = lex(text);
    if (!token) return std::nullopt;
    const bool minus = token->value.kind == LexemeKind::Symbol && token->value.text == U"-";
    if (minus) {
      token = lex(token->rest);
      if (!token) return std::nullopt;
    }
    const std::optional<T> v = convert(token->value);
    if (!v) return std::nullopt;
    return Scanned<T>{minus ? negate(*v) : *v, token->rest};
  };
  return parens(std::move(signedLiteral));
}

}  // namespace Numbers
