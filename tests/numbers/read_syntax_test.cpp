/*
 * Tests which texts read as an int32_t or a double and which are refused. Most tests are tables
 * that pair a text with the result expected for each type, and check runs a row through both
 * readers. The failure test calls Numbers::readEither and Numbers::read directly, because the
 * shared helpers turn a failure into an empty optional and drop its message. The last test feeds
 * very deep parentheses to both readers.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <limits>
#include <optional>
#include <string>

#include "numbers/error_call.hpp"
#include "numbers/read.hpp"
#include "tests/numbers/reading.hpp"

namespace {

using ReadingTest::asDoubleBits;
using ReadingTest::asInt;
using ReadingTest::bitsOf;

constexpr std::nullopt_t refused = std::nullopt;
constexpr double inf = std::numeric_limits<double>::infinity();

// One text and its result under each type. The view does not own its characters, so the rows use
// string literals, which outlive it.
struct Case {
  std::u32string_view text;
  std::optional<int32_t> asInt;
  std::optional<double> asDouble;
};

// The text with every character beyond printable ASCII as its code point.
std::string shown(std::u32string_view text) {
  std::string out;
  for (const char32_t c : text) {
    if (c >= 0x20 && c < 0x7F) {
      out += static_cast<char>(c);
    } else {
      // Sixteen bytes suffice: three for the opening, at most eight hex digits for a 32-bit value,
      // the closing bracket and the terminator make 13.
      char code[16];
      std::snprintf(code, sizeof code, "<U+%04X>", static_cast<unsigned>(c));
      out += code;
    }
  }
  return out;
}

// Doubles are compared as bits because a NaN never equals itself, so the NaN row would fail on
// values.
void check(const Case& c) {
  EXPECT_EQ(asInt(c.text), c.asInt) << '"' << shown(c.text) << '"';
  EXPECT_EQ(asDoubleBits(c.text), bitsOf(c.asDouble)) << '"' << shown(c.text) << '"';
}

TEST(ReadSyntax, SpacesParensAndSign) {
  // A minus may have spaces around it, but a literal must come next: "( - 3 )" reads, while "-(3)"
  // and "--3" do not. A leading plus is refused.
  const Case cases[] = {
      {U"3", 3, 3.0},
      {U" 3 ", 3, 3.0},
      {U"\t3\n", 3, 3.0},
      {U"(3)", 3, 3.0},
      {U"((3))", 3, 3.0},
      {U" ( ( 3 ) ) ", 3, 3.0},
      {U"( - 3 )", -3, -3.0},
      {U"-3", -3, -3.0},
      {U"- 3", -3, -3.0},
      {U"(-3)", -3, -3.0},
      {U"+3", refused, refused},
      {U"-(3)", refused, refused},
      {U"(-(3))", refused, refused},
      {U"-(-3)", refused, refused},
      {U"--3", refused, refused},
      {U"-+3", refused, refused},
      {U"- -3", refused, refused},
      {U"-", refused, refused},
      {U"(3", refused, refused},
      {U"3)", refused, refused},
      {U"((3)", refused, refused},
      {U"(3))", refused, refused},
      {U"()", refused, refused},
      {U"", refused, refused},
      {U" ", refused, refused},
  };
  for (const Case& c : cases) check(c);
}

TEST(ReadSyntax, LiteralForms) {
  // A fraction or exponent rules out int32_t even when the value is whole, as in 1e5. In 0x1e5 the
  // e is a hex digit, giving 256 + 224 + 5 = 485, and 017 is decimal 17 because a bare leading
  // zero does not mean octal.
  const Case cases[] = {
      {U"3.5", refused, 3.5},
      {U"1e5", refused, 100000.0},
      {U"1E+5", refused, 100000.0},
      {U"1e-5", refused, 1e-5},
      {U"0x1F", 31, 31.0},
      {U"0X1f", 31, 31.0},
      {U"0x1e5", 485, 485.0},
      {U"0o17", 15, 15.0},
      {U"0O17", 15, 15.0},
      {U"017", 17, 17.0},
      {U"NaN", refused, std::bit_cast<double>(ReadingTest::quietNaN)},
      {U"-Infinity", refused, -inf},
  };
  for (const Case& c : cases) check(c);
}

// The literal ends where its form ends, and whatever is left over makes the
// argument fail.
TEST(ReadSyntax, LeftOver) {
  const Case cases[] = {
      {U"3.", refused, refused},    {U".5", refused, refused},   {U"1e", refused, refused},
      {U"1e+-5", refused, refused}, {U"1.e5", refused, refused}, {U"0x", refused, refused},
      {U"0x1.5", refused, refused}, {U"0o8", refused, refused},  {U"0b1", refused, refused},
      {U"1_000", refused, refused}, {U"3abc", refused, refused}, {U"3 4", refused, refused},
      {U"3(", refused, refused},    {U"inf", refused, refused},  {U"NaNx", refused, refused},
      {U"NaN'", refused, refused},  {U"'3'", refused, refused},  {U"\"3\"", refused, refused},
      {U"3'", refused, refused},    {U"@3", refused, refused},   {U"3,", refused, refused},
  };
  for (const Case& c : cases) check(c);
}

// Only the listed white space separates tokens; other characters beyond
// ASCII begin a token of their own, which is never a literal.
TEST(ReadSyntax, NonAsciiCharacters) {
  const Case cases[] = {
      {U"3\u00A0", 3, 3.0},           {U"\u3000(\u20093\u202F)\u205F", 3, 3.0}, {U"\u1680-\u200A3", -3, -3.0},
      {U"3\u2028", refused, refused}, {U"3\u200B", refused, refused},           {U"3\u0085", refused, refused},
      {U"3\uFEFF", refused, refused}, {U"\u22123", refused, refused},           {U"\uFF13", refused, refused},
      {U"\u0663", refused, refused},  {U"3\u00B2", refused, refused},           {U"3\xDCA0", refused, refused},
  };
  for (const Case& c : cases) check(c);
}

TEST(ReadSyntax, FailureMessage) {
  const auto r = Numbers::readEither<int32_t>(U"3.5");
  // This must stop the test on failure, because std::get below throws when the variant holds the
  // other alternative.
  ASSERT_TRUE(std::holds_alternative<std::string>(r));
  EXPECT_EQ(std::get<std::string>(r), "Prelude.read: no parse");
  // Where readEither returns the message, read throws it; empty, non-numeric and unbalanced text
  // share the same one.
  for (const std::u32string_view text : {U"", U"x", U"(3"}) {
    try {
      (void)Numbers::read<double>(text);
      ADD_FAILURE() << "read gave a value";
    } catch (const Numbers::ErrorCall& e) {
      EXPECT_EQ(e.message(), "Prelude.read: no parse");
    }
  }
  EXPECT_EQ(Numbers::read<int32_t>(U" (-0x10) "), -16);
  EXPECT_EQ(Numbers::read<double>(U"2.5e-1"), 0.25);
}

// Nesting is limited by the text alone: a million pairs, balanced or not,
// are decided without running out of stack.
TEST(ReadSyntax, MillionNestedParens) {
  constexpr std::size_t depth = 1000000;
  const std::u32string open(depth, U'(');
  const std::u32string close(depth, U')');
  EXPECT_EQ(asInt(open + U"-7" + close), -7);
  EXPECT_EQ(asDoubleBits(open + U" 0.5 " + close), bitsOf(0.5));
  // One closing parenthesis too few, then one too many: both are refused, so the counts must match
  // exactly.
  EXPECT_EQ(asInt(open + U"7" + close.substr(1)), refused);
  EXPECT_EQ(asInt(open + U"7" + close + U")"), refused);
  EXPECT_EQ(asDoubleBits(open + close), refused);
}

}  // namespace
