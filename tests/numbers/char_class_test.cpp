#include "numbers/char_class.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using Numbers::isSpace;
using Numbers::isSymbolChar;
using Numbers::valDig;

std::vector<char32_t> membersUpTo(char32_t last, bool (*in)(char32_t)) {
  std::vector<char32_t> members;
  for (char32_t c = 0; c <= last; ++c)
    if (in(c)) members.push_back(c);
  return members;
}

// Every code point, so that no extra member can hide anywhere.
TEST(CharClass, SpaceIsExactlyTheList) {
  const std::vector<char32_t> expected = {0x09,   0x0A,   0x0B,   0x0C,   0x0D,   0x20,   0xA0,   0x1680,
                                          0x2000, 0x2001, 0x2002, 0x2003, 0x2004, 0x2005, 0x2006, 0x2007,
                                          0x2008, 0x2009, 0x200A, 0x202F, 0x205F, 0x3000};
  EXPECT_EQ(membersUpTo(0x10FFFF, isSpace), expected);
}

TEST(CharClass, AsciiSymbolsAreExactlyTwenty) {
  const std::u32string expected = U"!#$%&*+-./:<=>?@\\^|~";
  const std::vector<char32_t> members = membersUpTo(0x7F, isSymbolChar);
  EXPECT_EQ(std::u32string(members.begin(), members.end()), expected);
}

TEST(CharClass, ByGeneralCategory) {
  struct Case {
    char32_t c;
    bool symbol;
    bool identStart;
    bool identChar;
  };
  const Case cases[] = {
      {U'_', false, true, true},       {U'\'', false, false, true}, {U'"', false, false, false},
      {U'(', false, false, false},     {U'7', false, false, true},  {U'x', false, true, true},
      {0x2212, true, false, false},   // Sm minus sign
      {0x20AC, true, false, false},   // Sc euro sign
      {0x02C2, true, false, false},   // Sk modifier letter left arrowhead
      {0x00A9, true, false, false},   // So copyright sign
      {0x2013, true, false, false},   // Pd en dash
      {0x00B7, true, false, false},   // Po middle dot
      {0x203F, true, false, false},   // Pc undertie
      {0x00AB, false, false, false},  // Pi left guillemet
      {0x03C0, false, true, true},    // Ll pi
      {0x01C5, false, true, true},    // Lt
      {0x02B0, false, true, true},    // Lm
      {0x05D0, false, true, true},    // Lo alef
      {0x0301, false, false, true},   // Mn combining acute
      {0x0903, false, false, true},   // Mc
      {0x20DD, false, false, true},   // Me enclosing circle
      {0xFF13, false, false, true},   // Nd full-width three
      {0x2163, false, false, true},   // Nl roman numeral four
      {0x00B2, false, false, true},   // No superscript two
      {0x00A0, false, false, false},  // Zs, white space only
      {0x2028, false, false, false},  // Zl
      {0x200B, false, false, false},  // Cf
      {0xDC80, false, false, false},  // an undecodable byte
      {0x110000, false, false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(isSymbolChar(c.c), c.symbol) << std::hex << static_cast<uint32_t>(c.c);
    EXPECT_EQ(Numbers::isIdentStart(c.c), c.identStart) << std::hex << static_cast<uint32_t>(c.c);
    EXPECT_EQ(Numbers::isIdentChar(c.c), c.identChar) << std::hex << static_cast<uint32_t>(c.c);
  }
}

TEST(CharClass, ValDig) {
  struct Case {
    int32_t base;
    char32_t c;
    std::optional<uint8_t> value;
  };
  const Case cases[] = {
      {8, U'0', 0},
      {8, U'7', 7},
      {8, U'8', std::nullopt},
      {8, U'a', std::nullopt},
      {10, U'9', 9},
      {10, U'a', std::nullopt},
      {16, U'9', 9},
      {16, U'a', 10},
      {16, U'F', 15},
      {16, U'g', std::nullopt},
      {16, U'G', std::nullopt},
      {16, U'/', std::nullopt},
      {16, U':', std::nullopt},
      {10, 0xFF10, std::nullopt},
      {16, 0xFF41, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(valDig(c.base, c.c), c.value) << c.base << ' ' << static_cast<uint32_t>(c.c);
}

}  // namespace
