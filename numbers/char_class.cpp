/*
 * Sorts characters into the classes the scanner decides on and reads digits. Below 0x80 a table of
 * flag bits built at compile time answers; from there on ICU's general category does, except that
 * isSpace keeps a list of its own and isPuncChar refuses everything beyond ASCII. The table is
 * constant, so the functions share no changing state and can be called in any order.
 */
#include "numbers/char_class.hpp"

#include <unicode/uchar.h>

#include <array>
#include <string_view>

namespace Numbers {

namespace {

// One bit each, so that a single table byte can mark a letter as both identStart and identChar.
enum : uint8_t { punc = 1, symbol = 2, identStart = 4, identChar = 8 };

constexpr std::array<uint8_t, 128> asciiClasses = [] {
  std::array<uint8_t, 128> classes{};
  auto mark = [&](std::string_view members, uint8_t flags) {
    for (const char c : members) classes[static_cast<unsigned char>(c)] |= flags;
  };
  mark("(),;[]`{}", punc);
  mark("!#$%&*+-./:<=>?@\\^|~", symbol);
  mark("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz_", identStart | identChar);
  mark("0123456789'", identChar);
  return classes;
}();

// Needs c below 0x80: the index into the 128 entries is not checked, so callers test the range
// first.
bool hasAscii(char32_t c, uint8_t flag) { return (asciiClasses[c] & flag) != 0; }

// General category of a character beyond ASCII. Code points past U+10FFFF
// have none; ICU answers them as unassigned.
int8_t category(char32_t c) { return u_charType(static_cast<UChar32>(c)); }

bool isLetterCategory(int8_t g) {
  return g == U_UPPERCASE_LETTER || g == U_LOWERCASE_LETTER || g == U_TITLECASE_LETTER || g == U_MODIFIER_LETTER ||
         g == U_OTHER_LETTER;
}

}  // namespace

bool isSpace(char32_t c) {
  // Exactly this list: no library's notion of space agrees with it
  // (U+0085, U+180E, U+200B, U+2028, U+2029 and U+FEFF are left out).
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) ||
         c == 0x202F || c == 0x205F || c == 0x3000;
}

bool isPuncChar(char32_t c) { return c < 0x80 && hasAscii(c, punc); }

bool isSymbolChar(char32_t c) {
  if (c < 0x80) return hasAscii(c, symbol);
  // An escape from decode, 0xDC80 to 0xDCFF, is a surrogate to ICU and so matches none of these
  // categories.
  const int8_t g = category(c);
  return g == U_MATH_SYMBOL || g == U_CURRENCY_SYMBOL || g == U_MODIFIER_SYMBOL || g == U_OTHER_SYMBOL ||
         g == U_DASH_PUNCTUATION || g == U_OTHER_PUNCTUATION || g == U_CONNECTOR_PUNCTUATION;
}

bool isIdentStart(char32_t c) {
  if (c < 0x80) return hasAscii(c, identStart);
  return isLetterCategory(category(c));
}

bool isIdentChar(char32_t c) {
  if (c < 0x80) return hasAscii(c, identChar);
  const int8_t g = category(c);
  return isLetterCategory(g) || g == U_NON_SPACING_MARK || g == U_COMBINING_SPACING_MARK || g == U_ENCLOSING_MARK ||
         g == U_DECIMAL_DIGIT_NUMBER || g == U_LETTER_NUMBER || g == U_OTHER_NUMBER;
}

// In base 8 the character 9 gives none, since 9 < 8 fails; in base 16 both f and F give 5 + 10 =
// 15.
std::optional<uint8_t> valDig(int32_t base, char32_t c) {
  if (c >= U'0' && c <= U'9') {
    const auto d = static_cast<uint8_t>(c - U'0');
    if (d < base) return d;
    return std::nullopt;
  }
  if (base != 16) return std::nullopt;
  if (c >= U'a' && c <= U'f') return static_cast<uint8_t>(c - U'a' + 10);
  if (c >= U'A' && c <= U'F') return static_cast<uint8_t>(c - U'A' + 10);
  return std::nullopt;
}

}  // namespace Numbers
