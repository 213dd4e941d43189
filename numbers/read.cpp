/*
 * Reads a whole argument as an int32_t or a double. The type's parser takes a value from the front
 * of the text, readEither turns a failure or leftover text into a message, and read throws that
 * message as an ErrorCall.
 */
#include "numbers/read.hpp"

#include "numbers/convert.hpp"
#include "numbers/error_call.hpp"
#include "numbers/read_number.hpp"

namespace Numbers {

namespace {

constexpr const char* noParse = "Prelude.read: no parse";

template <class T>
Parser<T> argumentParser();

template <>
Parser<int32_t> argumentParser<int32_t>() {
  return readNumber<int32_t>(convertInt, negateInt);
}

template <>
Parser<double> argumentParser<double>() {
  return readNumber<double>(convertFrac, negateFrac);
}

}  // namespace

template <class T>
std::variant<T, std::string> readEither(std::u32string_view text) {
  // Built once for each T, on the first call, and reused by later ones.
  static const Parser<T> parser = argumentParser<T>();
  const std::optional<Scanned<T>> r = parser(text);
  // A reading counts only when nothing but white space is left after it.
  if (r && skipSpaces(r->rest).empty()) return r->value;
  return std::string(noParse);
}

template <class T>
T read(std::u32string_view text) {
  std::variant<T, std::string> r = readEither<T>(text);
  if (auto* message = std::get_if<std::string>(&r)) throw ErrorCall(std::move(*message));
  return std::get<T>(r);
}

// The template bodies are visible only here, so another type needs its own argumentParser
// specialisation and instantiations.
template std::variant<int32_t, std::string> readEither<int32_t>(std::u32string_view);
template std::variant<double, std::string> readEither<double>(std::u32string_view);
template int32_t read<int32_t>(std::u32string_view);
template double read<double>(std::u32string_view);

}  // namespace Numbers
