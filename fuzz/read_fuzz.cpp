// Any bytes, decoded as UTF-8, read as both argument types: no crash, hang
// or leak, and every value read agrees with a second reading of a text that
// denotes it.

#include <bit>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <variant>

#include "numbers/int_text.hpp"
#include "numbers/read.hpp"

namespace {

std::u32string widen(std::string_view ascii) { return std::u32string(ascii.begin(), ascii.end()); }

void require(bool ok) {
  if (!ok) std::abort();
}

// A text that denotes x: 17 significant digits single out every double.
std::string canonical(double x) {
  const char* sign = std::signbit(x) ? "-" : "";
  if (std::isnan(x)) return std::string(sign) + "NaN";
  if (std::isinf(x)) return std::string(sign) + "Infinity";
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%.17g", x);
  return buffer;
}

// Digits, point, exponent and signs only: a plain literal that strtod, which
// rounds correctly, reads the same way.
bool isPlainDecimal(std::string_view bytes) {
  return !bytes.empty() && bytes.find_first_not_of("0123456789.eE+-") == std::string_view::npos;
}

void checkInt(int32_t v, const std::variant<double, std::string>& asDouble) {
  const auto again = Numbers::readEither<int32_t>(widen(Numbers::itos(v)));
  require(std::get_if<int32_t>(&again) != nullptr && std::get<int32_t>(again) == v);
  // An integer literal is a double literal too, and below 2^31 in magnitude
  // it has not wrapped.
  const double* x = std::get_if<double>(&asDouble);
  require(x != nullptr);
  if (std::fabs(*x) < 2147483648.0) require(*x == static_cast<double>(v));
}

void checkDouble(double x, std::string_view bytes) {
  const auto again = Numbers::readEither<double>(widen(canonical(x)));
  require(std::get_if<double>(&again) != nullptr);
  require(std::bit_cast<uint64_t>(std::get<double>(again)) == std::bit_cast<uint64_t>(x));
  if (isPlainDecimal(bytes)) {
    const std::string text(bytes);
    require(std::bit_cast<uint64_t>(std::strtod(text.c_str(), nullptr)) == std::bit_cast<uint64_t>(x));
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::setlocale(LC_CTYPE, "C.UTF-8");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::u32string text = Numbers::decode(bytes);
  const auto asInt = Numbers::readEither<int32_t>(text);
  const auto asDouble = Numbers::readEither<double>(text);
  if (const int32_t* v = std::get_if<int32_t>(&asInt)) checkInt(*v, asDouble);
  if (const double* x = std::get_if<double>(&asDouble)) checkDouble(*x, bytes);
  return 0;
}
