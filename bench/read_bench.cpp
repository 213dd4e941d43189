/*
 * Times how argument text is decoded and turned into numbers, on million-digit inputs and on short
 * ones. Most cases only build a text and hand it to one shared timing loop, whose template
 * argument picks the number type; the byte-decoding case runs a loop of its own. Texts are built
 * before the loop starts, so their construction is not timed.
 */
#include <benchmark/benchmark.h>

#include <clocale>
#include <cstdint>
#include <random>
#include <string>

#include "numbers/read.hpp"

namespace {

constexpr std::size_t million = 1000000;

// The first digit is drawn from 1 to 9, so no leading zero shortens the number, and a fixed seed
// repeats the same digits on every run. A count of 0 still yields one digit.
std::u32string randomDigits(std::size_t count, uint64_t seed) {
  std::mt19937_64 rng(seed);
  std::u32string digits;
  digits.reserve(count);
  digits += static_cast<char32_t>(U'1' + rng() % 9);
  while (digits.size() < count) digits += static_cast<char32_t>(U'0' + rng() % 10);
  return digits;
}

template <class T>
void readArgument(benchmark::State& state, const std::u32string& text) {
  // Without DoNotOptimize the compiler could drop a read whose result nobody uses.
  for (auto _ : state) benchmark::DoNotOptimize(Numbers::readEither<T>(text));
  // The size counts characters, so the reported rate is characters per second although each
  // char32_t is wider than a byte.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}

void BM_MillionDigitIntegerAsInt(benchmark::State& state) { readArgument<int32_t>(state, randomDigits(million, 1)); }

void BM_MillionDigitIntegerAsDouble(benchmark::State& state) { readArgument<double>(state, randomDigits(million, 1)); }

// A point after the first digit: the exact value is a million-digit numerator
// over 10^999999.
void BM_MillionDigitDecimalAsDouble(benchmark::State& state) {
  std::u32string text = randomDigits(million, 2);
  text.insert(1, 1, U'.');
  readArgument<double>(state, text);
}

void BM_MillionNestedParens(benchmark::State& state) {
  readArgument<int32_t>(state, std::u32string(million, U'(') + U"-20" + std::u32string(million, U')'));
}

// The exponent does not fit in 32 bits, and the value lies far below the smallest positive double.
void BM_HugeExponent(benchmark::State& state) { readArgument<double>(state, U"1e-99999999999"); }

void BM_ShortDouble(benchmark::State& state) { readArgument<double>(state, U"0.1"); }

void BM_ShortInt(benchmark::State& state) { readArgument<int32_t>(state, U"20"); }

// The bytes of a million-digit argument, as the program decodes them first.
void BM_DecodeMillionBytes(benchmark::State& state) {
  std::setlocale(LC_CTYPE, "C.UTF-8");
  const std::u32string digits = randomDigits(million, 3);
  // Every character is an ASCII digit, so narrowing each to a char loses nothing.
  const std::string bytes(digits.begin(), digits.end());
  for (auto _ : state) benchmark::DoNotOptimize(Numbers::decode(bytes));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
}

}  // namespace

BENCHMARK(BM_MillionDigitIntegerAsInt)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MillionDigitIntegerAsDouble)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MillionDigitDecimalAsDouble)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MillionNestedParens)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeMillionBytes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HugeExponent);
BENCHMARK(BM_ShortDouble);
BENCHMARK(BM_ShortInt);
