/*
 * Cuts whole texts into tokens and compares them with lists written out by hand. The small
 * builders make the expected lexemes, and check() runs tokens(), which feeds the rest returned by
 * one lex call into the next. A list ending in eof() thus also claims that the whole text was
 * consumed. The last test calls expect directly, which yields the text after the wanted token, or
 * nullopt.
 */
#include "numbers/lex.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "numbers/lexeme.hpp"

namespace {

using Numbers::DigitList;
using Numbers::Lexeme;
using Numbers::LexemeKind;
using Numbers::MkDecimal;
using Numbers::MkNumber;

Lexeme punc(std::u32string text) { return {LexemeKind::Punc, std::move(text), {}}; }
Lexeme symbol(std::u32string text) { return {LexemeKind::Symbol, std::move(text), {}}; }
Lexeme ident(std::u32string text) { return {LexemeKind::Ident, std::move(text), {}}; }
Lexeme number(Numbers::Number n) { return {LexemeKind::Number, {}, std::move(n)}; }
// The digits stay a list rather than a value, so 017 is {0, 1, 7}; the two nullopts stand for a
// fraction and an exponent that were not written.
Lexeme decimal(DigitList integer) { return number(MkDecimal{std::move(integer), std::nullopt, std::nullopt}); }
Lexeme eof() { return {LexemeKind::Eof, {}, {}}; }

// The tokens of a whole text: up to Eof, or up to the first position where
// no token begins (marked by a missing Eof at the end).
std::vector<Lexeme> tokens(std::u32string_view text) {
  std::vector<Lexeme> out;
  while (std::optional<Numbers::Scanned<Lexeme>> t = Numbers::lex(text)) {
    out.push_back(t->value);
    // Empty text gives Eof again, not nullopt, so without this break the loop would not end.
    if (t->value.kind == LexemeKind::Eof) break;
    text = t->rest;
  }
  return out;
}

struct Case {
  std::u32string_view text;
  std::vector<Lexeme> tokens;
};

void check(const Case& c) { EXPECT_EQ(tokens(c.text), c.tokens) << std::string(c.text.begin(), c.text.end()); }

TEST(Lex, Basic) {
  const Case cases[] = {
      {U"", {eof()}},
      {U" \t ", {eof()}},
      {U"( - 3 )", {punc(U"("), symbol(U"-"), decimal({3}), punc(U")"), eof()}},
      {U"-Infinity", {symbol(U"-"), ident(U"Infinity"), eof()}},
      {U"NaNx", {ident(U"NaNx"), eof()}},
      {U"x'_9", {ident(U"x'_9"), eof()}},
      {U"_a", {ident(U"_a"), eof()}},
      {U"[;]", {punc(U"["), punc(U";"), punc(U"]"), eof()}},
  };
  for (const Case& c : cases) check(c);
}

// The longest run of symbol characters is one token, reserved or not.
TEST(Lex, SymbolRuns) {
  // The kind is decided by the whole run: => is reserved and becomes Punc, while ==> merely ends
  // with it and is a Symbol. A space or a parenthesis ends a run.
  const Case cases[] = {
      {U"--3", {symbol(U"--"), decimal({3}), eof()}},
      {U"-+3", {symbol(U"-+"), decimal({3}), eof()}},
      {U"- -3", {symbol(U"-"), symbol(U"-"), decimal({3}), eof()}},
      {U"-(", {symbol(U"-"), punc(U"("), eof()}},
      {U".. :: = \\ | <- -> @ ~ =>",
       {punc(U".."), punc(U"::"), punc(U"="), punc(U"\\"), punc(U"|"), punc(U"<-"), punc(U"->"), punc(U"@"), punc(U"~"),
        punc(U"=>"), eof()}},
      {U"... ==> -< +", {symbol(U"..."), symbol(U"==>"), symbol(U"-<"), symbol(U"+"), eof()}},
      {U"\u2212\u00D7", {symbol(U"\u2212\u00D7"), eof()}},
  };
  for (const Case& c : cases) check(c);
}

TEST(Lex, NumericLiterals) {
  // After 0x an e is a digit, so 0X1e5 is {1, 14, 5} without an exponent, and a point ends the
  // literal. A decimal exponent is an mpz_class, which holds even one too large for 64 bits.
  const Case cases[] = {
      {U"017", {decimal({0, 1, 7}), eof()}},
      {U"0x1F", {number(MkNumber{16, {1, 15}}), eof()}},
      {U"0X1e5", {number(MkNumber{16, {1, 14, 5}}), eof()}},
      {U"0o017", {number(MkNumber{8, {0, 1, 7}}), eof()}},
      {U"0x1.5", {number(MkNumber{16, {1}}), symbol(U"."), decimal({5}), eof()}},
      {U"3.50", {number(MkDecimal{{3}, DigitList{5, 0}, std::nullopt}), eof()}},
      {U"1E+5", {number(MkDecimal{{1}, std::nullopt, mpz_class(5)}), eof()}},
      {U"0.25e-007", {number(MkDecimal{{0}, DigitList{2, 5}, mpz_class(-7)}), eof()}},
      {U"1e99999999999999999999", {number(MkDecimal{{1}, std::nullopt, mpz_class("99999999999999999999")}), eof()}},
  };
  for (const Case& c : cases) check(c);
}

// An incomplete prefix, fraction or exponent is no part of the literal.
TEST(Lex, LiteralStopsShort) {
  // What is left over is lexed afresh: in 1e+-5 the literal ends before the e, which becomes an
  // identifier, +- becomes one symbol and 5 a new literal.
  const Case cases[] = {
      {U"0x", {decimal({0}), ident(U"x"), eof()}},
      {U"0xg", {decimal({0}), ident(U"xg"), eof()}},
      {U"0o8", {decimal({0}), ident(U"o8"), eof()}},
      {U"0b1", {decimal({0}), ident(U"b1"), eof()}},
      {U"3.", {decimal({3}), symbol(U"."), eof()}},
      {U"1.e5", {decimal({1}), symbol(U"."), ident(U"e5"), eof()}},
      {U"1e", {decimal({1}), ident(U"e"), eof()}},
      {U"1e+-5", {decimal({1}), ident(U"e"), symbol(U"+-"), decimal({5}), eof()}},
      {U"1_000", {decimal({1}), ident(U"_000"), eof()}},
      {U"3abc", {decimal({3}), ident(U"abc"), eof()}},
  };
  for (const Case& c : cases) check(c);
}

// Quotes and characters of no class begin no token.
TEST(Lex, NoToken) {
  // Tokens before the stop are kept. U+FF13, the fullwidth three, does not count as a digit, and
  // U+DC80 is what decode makes of an undecodable byte 0x80.
  const Case cases[] = {
      {U"'a'", {}},    {U"\"3\"", {}},  {U"3'", {decimal({3})}}, {U"3\u2028", {decimal({3})}},
      {U"\uFF13", {}}, {U"\xDC80", {}},
  };
  for (const Case& c : cases) check(c);
}

TEST(Lex, Expect) {
  // Blanks before the token are skipped. A single - is not taken out of --, because the lexer
  // reads both characters as one symbol.
  EXPECT_EQ(Numbers::expect(punc(U"("), U"  (3"), U"3");
  EXPECT_EQ(Numbers::expect(punc(U"("), U"3"), std::nullopt);
  EXPECT_EQ(Numbers::expect(punc(U")"), U"))"), U")");
  EXPECT_EQ(Numbers::expect(punc(U"("), U"(-"), U"-");
  EXPECT_EQ(Numbers::expect(symbol(U"-"), U"--"), std::nullopt);
  EXPECT_EQ(Numbers::expect(punc(U"("), U"'"), std::nullopt);
}

}  // namespace
