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

constexpr auto invalid = static_cast<std::size_t>(-1);
constexpr auto incomplete = static_cast<std::size_t>(-2);
constexpr auto heldBack = static_cast<std::size_t>(-3);

// A byte that is no part of a valid sequence stands for itself: below 0x80
// as its ASCII character, above as an escape that no character class holds.
char32_t escape(unsigned char byte) { return byte < 0x80 ? char32_t{byte} : escapeBase + byte; }

// glibc's UTF-8 decoder still accepts the old five- and six-byte forms and
// values past U+10FFFF; those are no characters.
bool isCharacter(wchar_t wc) {
  const auto c = static_cast<char32_t>(wc);
  return c <= lastCodePoint && (c < 0xD800 || c > 0xDFFF);
}

// BIG5-HKSCS decodes four of its sequences into a letter and a combining
// mark and keeps the mark in the state. glibc hands it out on the next call
// as 0 with a character that is not NUL, having consumed nothing; C11 says
// (size_t)-3 for the same thing.
bool fromState(std::size_t used, wchar_t wc) { return used == heldBack || (used == 0 && wc != 0); }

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
    if (used == invalid || used == incomplete || !isCharacter(wc)) {
      // Undecodable, cut short by the end of the argument, or out of range:
      // the first byte goes alone and decoding starts afresh after it.
      text += escape(byte);
      state = std::mbstate_t{};
      ++i;
    } else {
      text += static_cast<char32_t>(wc);
      if (!fromState(used, wc)) i += used == 0 ? 1 : used;  // 0 is the NUL character, one byte
    }
  }
  // A mark still held back when the bytes run out belongs to the text too;
  // a NUL byte lets it out. The state holds at most one.
  if (!ascii && !std::mbsinit(&state)) {
    const char nul = 0;
    wchar_t wc = 0;
    const std::size_t used = std::mbrtowc(&wc, &nul, 1, &state);
    if (fromState(used, wc) && isCharacter(wc)) text += static_cast<char32_t>(wc);
  }
  return text;
}

}  // namespace Numbers
