/*
 * Splits UTF-32 text into tokens one at a time and keeps no state: each scan returns its token
 * with a view of the text after it, which the caller passes to the next scan. The first character
 * after white space decides which kind of token is scanned. Token text is copied, but the returned
 * views point into the caller's text, which must outlive them.
 */
#include "numbers/lex.hpp"

#include <algorithm>
#include <array>
#include <utility>

#include "numbers/char_class.hpp"
#include "numbers/lex_number.hpp"

namespace Numbers {

namespace {

constexpr std::array<std::u32string_view, 10> reservedOps = {U"..", U"::", U"=", U"\\", U"|",
                                                             U"<-", U"->", U"@", U"~",  U"=>"};

template <class Pred>
std::size_t runLength(std::u32string_view text, Pred pred) {
  return static_cast<std::size_t>(std::find_if_not(text.begin(), text.end(), pred) - text.begin());
}

Scanned<Lexeme> token(LexemeKind kind, std::u32string_view text, std::size_t length) {
  return {Lexeme{kind, std::u32string(text.substr(0, length)), {}}, text.substr(length)};
}

Scanned<Lexeme> symbolRun(std::u32string_view text) {
  const std::size_t length = runLength(text, isSymbolChar);
  const std::u32string_view run = text.substr(0, length);
  // The whole run is compared, not a prefix: "->" is Punc, while "-" alone stays a Symbol, as
  // readNumber needs for its minus sign.
  const bool reserved = std::find(reservedOps.begin(), reservedOps.end(), run) != reservedOps.end();
  return token(reserved ? LexemeKind::Punc : LexemeKind::Symbol, text, length);
}

}  // namespace

std::u32string_view skipSpaces(std::u32string_view text) { return text.substr(runLength(text, isSpace)); }

std::optional<Scanned<Lexeme>> lex(std::u32string_view text) {
  const std::u32string_view t = skipSpaces(text);
  // The end of the text is a token, not a failure, so scanning again gives Eof again.
  if (t.empty()) return Scanned<Lexeme>{Lexeme{LexemeKind::Eof, {}, {}}, t};
  const char32_t c = t.front();
  if (isPuncChar(c)) return token(LexemeKind::Punc, t, 1);
  if (isSymbolChar(c)) return symbolRun(t);
  if (isIdentStart(c)) return token(LexemeKind::Ident, t, 1 + runLength(t.substr(1), isIdentChar));
  if (valDig(10, c)) {
    Scanned<Number> n = lexNumber(t);
    return Scanned<Lexeme>{Lexeme{LexemeKind::Number, {}, std::move(n.value)}, n.rest};
  }
  // An apostrophe or a quotation mark would open a character or string
  // literal, which no reading accepts; any other character begins no token.
  return std::nullopt;
}

std::optional<std::u32string_view> expect(const Lexeme& want, std::u32string_view text) {
  std::optional<Scanned<Lexeme>> got = lex(text);
  // Equality covers kind, text and number, so want must leave its number defaulted, as token does.
  if (!got || got->value != want) return std::nullopt;
  return got->rest;
}

}  // namespace Numbers
