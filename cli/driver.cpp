#include "cli/driver.hpp"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "cli/fair_die.hpp"
#include "cli/roll_sentence.hpp"
#include "engine/search.hpp"
#include "numbers/error_call.hpp"
#include "numbers/float_text.hpp"
#include "numbers/int_text.hpp"
#include "numbers/read.hpp"

namespace Main {

namespace {

// The word at position i; the list's length is looked at only here.
std::string_view argument(std::span<const char* const> arguments, std::size_t i) {
  if (arguments.size() <= i) throw Numbers::ErrorCall("Prelude.!!: index too large");
  return arguments[i];
}

template <class T>
T readArgument(std::span<const char* const> arguments, std::size_t i) {
  return Numbers::read<T>(Numbers::decode(argument(arguments, i)));
}

std::string noSequenceMessage(Tavro::Verdict verdict, double target, double tolerance) {
  std::string message = "no roll sequence ";
  if (verdict == Tavro::Verdict::LayerBound) message += "of at most " + std::to_string(Tavro::layerBound) + " layers ";
  message += "comes within " + Numbers::showSignedFloat(tolerance) + " of " + Numbers::showSignedFloat(target);
  return message;
}

// The search's accepted sequence and its expected value. The target and the
// tolerance are read when the search first asks for them.
Tavro::SearchResult chosenSequence(const Tavro::Die& die, std::span<const char* const> arguments,
                                   const Tavro::Poll& poll) {
  double target = 0.0;
  double tolerance = 0.0;
  Tavro::SearchResult result = rollSequence(
      die, [&] { return target = readArgument<double>(arguments, 1); },
      [&] { return tolerance = readArgument<double>(arguments, 2); }, poll);
  if (result.verdict != Tavro::Verdict::Accepted)
    throw Numbers::ErrorCall(noSequenceMessage(result.verdict, target, tolerance));
  return result;
}

// The roll sentence, for the die named after the value read, and the end of
// the line.
std::string sentenceText(int32_t n, const Tavro::RollSequence& rolls) {
  return prettyPrint("d" + Numbers::itos(n), rolls) + "\n";
}

}  // namespace

// The line goes out in three writes, each as soon as its part is known, so
// that a failure leaves the parts before it in the output: the opening,
// before any argument is read; the expected value; the roll sentence.
void main(std::span<const char* const> arguments, OutputStream& out, const Tavro::Poll& poll) {
  out.write("For an expected value of ");

  const int32_t n = readArgument<int32_t>(arguments, 0);
  const Tavro::Die fair = die(n);
  if (n >= 1) {
    // The value written is the one the accepting stop test computed: rollsEV
    // of the chosen sequence on this same die.
    const Tavro::SearchResult chosen = chosenSequence(fair, arguments, poll);
    out.write(Numbers::showSignedFloat(chosen.expectedValue) + ", ");
    out.write(sentenceText(n, chosen.rolls));
  } else {
    // Without faces every sequence has the expected value 0.0, known before
    // the search, which then runs for the sentence alone.
    out.write(Numbers::showSignedFloat(0.0) + ", ");
    out.write(sentenceText(n, chosenSequence(fair, arguments, poll).rolls));
  }
}

}  // namespace Main
