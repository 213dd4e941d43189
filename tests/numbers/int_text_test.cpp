/*
 * Compares the text of int32_t values with literals, among them zero and both ends of the range:
 * the minimum's magnitude, 2147483648, does not itself fit in int32_t.
 */
#include "numbers/int_text.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(Itos, Basic) {
  struct Case {
    int32_t n;
    const char* text;
  };
  const Case cases[] = {
      {20, "20"},
      {0, "0"},
      {-3, "-3"},
      {7, "7"},
      {-10, "-10"},
      {std::numeric_limits<int32_t>::max(), "2147483647"},
      {std::numeric_limits<int32_t>::min(), "-2147483648"},
      {std::numeric_limits<int32_t>::min() + 1, "-2147483647"},
  };
  for (const Case& c : cases) EXPECT_EQ(Numbers::itos(c.n), c.text);
}

}  // namespace
