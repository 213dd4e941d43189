#include <langinfo.h>

#include <cstring>
#include <cwchar>

#include "numbers/read.hpp"

namespace Numbers {

namespace {

// glibc's wide characters are the code points themselves.
static_assert(sizeof(wchar_t) == sizeof(char32_t));

constexpr char32_t escapeBase = 0xDC00;
constexpr char32_t lastCodePoint = 0x10FFFF;

// A byte that is no part of a valid sequence stands for itself: below 0x80
// as its ASCII character, above as an escape that no character class holds.
char32_t escape(unsigned char byte) { return byte < 0x80 ? char32_t{byte} : escapeBase + byte; }

// glibc's UTF-8 decoder still accepts the old five- and six-byte forms and
// values past U+10FFFF; those are no characters.
bool isCharacter(wchar_t wc) {
  const auto c = static_cast<char32_t>(wc);
  return c <= lastCodePoint && (c < 0xD800 || c > 0xDFFF);
}

// The C and POSIX locales are ASCII. That every byte from 0x80 up is
// undecodable there is ensured here, not left to what a given C library's
// mbrtowc happens to do with those bytes in that locale.
bool localeIsAscii() { return std::strcmp(nl_langinfo(CODESET), "ANSI_X3.4-1968") == 0; }

}  // namespace

std::u32string decode(std::string_view bytes) {
  std::u32string text;
  text.reserve(bytes.size());
  const bool ascii = localeIsAscii();
  std::mbstate_t state{};
  std::size_t i = 0;
  while (i < bytes.size()) {
    const auto byte = static_cast<unsigned char>(bytes[i]);
    if (ascii) {
      text += escape(byte);
      ++i;
      continue;
    }
    wchar_t wc = 0;
    const std::size_t used = std::mbrtowc(&wc, bytes.data() + i, bytes.size() - i, &state);
    if (used == static_cast<std::size_t>(-1) || used == static_cast<std::size_t>(-2) || !isCharacter(wc)) {
      // Undecodable, cut short by the end of the argument, or out of range:
      // the first byte goes alone and decoding starts afresh after it.
      text += escape(byte);
      state = std::mbstate_t{};
      ++i;
    } else {
      text += static_cast<char32_t>(wc);
      i += used == 0 ? 1 : used;  // 0 is the NUL character, one byte
    }
  }
  return text;
}

}  // namespace Numbers
