#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "numbers/read.hpp"
#include "tests/numbers/reading.hpp"

namespace {

// Sets the character-type locale for one test and puts the previous one
// back, so that no other test sees it.
class LocaleTest : public testing::Test {
 protected:
  void use(const char* name) { ASSERT_NE(std::setlocale(LC_CTYPE, name), nullptr) << name; }
  static bool installed(const char* name) { return std::setlocale(LC_CTYPE, name) != nullptr; }
  void SetUp() override { saved_ = std::setlocale(LC_CTYPE, nullptr); }
  void TearDown() override { std::setlocale(LC_CTYPE, saved_.c_str()); }

 private:
  std::string saved_;
};

struct Case {
  std::string_view bytes;
  std::u32string_view text;
};

using DecodeUtf8 = LocaleTest;
using DecodeAscii = LocaleTest;
using DecodeBig5Hkscs = LocaleTest;

// The tables keep the layout written: a hex escape runs on through every hex
// digit, so a byte and a digit after it are two adjacent literals ("\xFF"
// "3"), which the formatter would put on lines of their own.
// clang-format off
TEST_F(DecodeUtf8, ValidAndInvalidSequences) {
  use("C.UTF-8");
  const Case cases[] = {
      {"", U""},
      {"3", U"3"},
      {"\xC2\xA0", U"\u00A0"},
      {"\xE2\x88\x92", U"\u2212"},
      {"\xF0\x9F\x8E\xB2", U"\U0001F3B2"},
      {"\xF4\x8F\xBF\xBF", U"\U0010FFFF"},
      {"\x80", U"\xDC80"},
      {"\xFF" "3", U"\xDCFF" U"3"},
      {"\xC2", U"\xDCC2"},                         // cut short by the end
      {"\xC2" "3", U"\xDCC2" U"3"},                // cut short by an ASCII byte
      {"\xE2\x88", U"\xDCE2\xDC88"},               // the rest is retried alone
      {"\xC0\x80", U"\xDCC0\xDC80"},               // overlong NUL
      {"\xED\xB2\x80", U"\xDCED\xDCB2\xDC80"},     // an encoded surrogate
      {"\xF4\x90\x80\x80", U"\xDCF4\xDC90\xDC80\xDC80"},  // past U+10FFFF
      {"\xF8\x88\x80\x80\x80", U"\xDCF8\xDC88\xDC80\xDC80\xDC80"},
      {std::string_view("a\0b", 3), std::u32string_view(U"a\0b", 3)},
  };
  for (const Case& c : cases) EXPECT_EQ(Numbers::decode(c.bytes), c.text) << testing::PrintToString(c.bytes);
}

TEST_F(DecodeAscii, HighBytesAreEscapes) {
  use("C");
  const Case cases[] = {
      {"3", U"3"},
      {"\x7F", U"\x7F"},
      {"\x80", U"\xDC80"},
      {"\xC2\xA0", U"\xDCC2\xDCA0"},
      {"\xFF", U"\xDCFF"},
  };
  for (const Case& c : cases) EXPECT_EQ(Numbers::decode(c.bytes), c.text) << testing::PrintToString(c.bytes);
}

// Four BIG5-HKSCS sequences decode into a letter and a combining mark, and
// the C library hands out the mark on the next call without consuming a
// byte. Neither the byte after the pair nor a mark at the very end may be
// lost. Runs only where the locale is installed.
TEST_F(DecodeBig5Hkscs, SequencesOfTwoCharacters) {
  if (!installed("zh_HK.BIG5-HKSCS")) GTEST_SKIP() << "no zh_HK.BIG5-HKSCS locale";
  const Case cases[] = {
      {"\x88\x62", U"\u00CA\u0304"},
      {"\x88\x62" "3", U"\u00CA\u0304" U"3"},
      {"\x88\x62\xFF", U"\u00CA\u0304\xDCFF"},
      {"\x88\x62\x88", U"\u00CA\u0304\xDC88"},
      {"\x88\xA5\x88\x64", U"\u00EA\u030C\u00CA\u030C"},
      {std::string_view("\x88\xA3\0" "3", 4), std::u32string_view(U"\u00EA\u0304\0" U"3", 4)},
      {" (-3) ", U" (-3) "},
  };
  for (const Case& c : cases) EXPECT_EQ(Numbers::decode(c.bytes), c.text) << testing::PrintToString(c.bytes);
}

// Whether the bytes of a no-break space separate tokens depends on the
// locale: in UTF-8 they are U+00A0, in ASCII two escapes that never read.
TEST_F(DecodeUtf8, NoBreakSpaceReads) {
  use("C.UTF-8");
  EXPECT_EQ(ReadingTest::asInt(Numbers::decode("3\xC2\xA0")), 3);
  EXPECT_EQ(ReadingTest::asInt(Numbers::decode("\xE2\x88\x92" "3")), std::nullopt);
  EXPECT_EQ(ReadingTest::asInt(Numbers::decode("3\xFF")), std::nullopt);
}
// clang-format on

TEST_F(DecodeAscii, NoBreakSpaceIsRefused) {
  use("C");
  EXPECT_EQ(ReadingTest::asInt(Numbers::decode("3\xC2\xA0")), std::nullopt);
  EXPECT_EQ(ReadingTest::asDoubleBits(Numbers::decode("3\xC2\xA0")), std::nullopt);
  EXPECT_EQ(ReadingTest::asInt(Numbers::decode(" 3 ")), 3);
}

}  // namespace
