#include "numbers/int_text.hpp"

#include <algorithm>

namespace Numbers {

std::string itos(int32_t n) {
  // Digits least significant first, from a magnitude that is never formed for
  // INT32_MIN: the remainder of a negative n is taken negated instead.
  std::string text;
  int32_t q = n;
  do {
    const int32_t r = q % 10;
    text += static_cast<char>('0' + (r < 0 ? -r : r));
    q /= 10;
  } while (q != 0);
  if (n < 0) text += '-';
  std::reverse(text.begin(), text.end());
  return text;
}

}  // namespace Numbers
