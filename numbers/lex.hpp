#pragma once

#include <optional>
#include <string_view>

#include "numbers/lexeme.hpp"

namespace Numbers {

// What a scan found, with the text that follows it.
template <class T>
struct Scanned {
  T value;
  std::u32string_view rest;
};

// The text after its leading run of white space.
std::u32string_view skipSpaces(std::u32string_view text);

// White space, then one token; none when no token begins there.
std::optional<Scanned<Lexeme>> lex(std::u32string_view text);

// White space, then the token want; the text after it, or none.
std::optional<std::u32string_view> expect(const Lexeme& want, std::u32string_view text);

}  // namespace Numbers
