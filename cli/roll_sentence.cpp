/*
 * Builds the sentence by appending one phrase per layer: d20 with A then D gives "roll a d20 with
 * advantage with disadvantage."
 */
#include "cli/roll_sentence.hpp"

namespace Main {

std::string_view longName(Tavro::Roll r) { return r == Tavro::Roll::A ? "advantage" : "disadvantage"; }

std::string prettyPrint(std::string_view name, const Tavro::RollSequence& rolls) {
  std::string sentence = "roll a ";
  sentence += name;
  for (Tavro::Roll r : rolls) {
    sentence += " with ";
    sentence += longName(r);
  }
  sentence += '.';
  return sentence;
}

}  // namespace Main
