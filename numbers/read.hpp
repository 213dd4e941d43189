#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace Numbers {

// An argument's characters: the locale's decoding of its bytes, with every
// byte that does not decode as U+DC00 plus its value.
std::u32string decode(std::string_view bytes);

// The value of an argument, or the message "Prelude.read: no parse".
template <class T>
std::variant<T, std::string> readEither(std::u32string_view text);

// The value of an argument; ErrorCall with the message when it does not read.
template <class T>
T read(std::u32string_view text);

extern template std::variant<int32_t, std::string> readEither<int32_t>(std::u32string_view);
extern template std::variant<double, std::string> readEither<double>(std::u32string_view);
extern template int32_t read<int32_t>(std::u32string_view);
extern template double read<double>(std::u32string_view);

}  // namespace Numbers
