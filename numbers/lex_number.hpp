#pragma once

#include <string_view>

#include "numbers/lex.hpp"
#include "numbers/lexeme.hpp"

namespace Numbers {

// The numeric literal at the start of text, which begins with a decimal
// digit: the longest prefixed or decimal literal found there.
Scanned<Number> lexNumber(std::u32string_view text);

}  // namespace Numbers
