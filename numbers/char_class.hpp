#pragma once

#include <cstdint>
#include <optional>

namespace Numbers {

// The classes on which the scanner of an argument decides. ASCII characters
// are answered from fixed sets; the Unicode general category is looked up
// only for the others.

bool isSpace(char32_t c);
bool isPuncChar(char32_t c);  // ( ) , ; [ ] ` { }
bool isSymbolChar(char32_t c);
bool isIdentStart(char32_t c);  // a letter or the underscore
bool isIdentChar(char32_t c);   // a letter, mark or number, _ or '

// The value of c as a digit in base 8, 10 or 16.
std::optional<uint8_t> valDig(int32_t base, char32_t c);

}  // namespace Numbers
