/*
 * Writes rolls as text, with a comma before every element but the first, so an empty sequence
 * gives "[]".
 */
#include "engine/roll.hpp"

namespace Tavro {

std::string show(Roll r) { return r == Roll::A ? "A" : "D"; }

std::string show(const RollSequence& rs) {
  std::string text = "[";
  for (std::size_t i = 0; i < rs.size(); ++i) {
    if (i > 0) text += ',';
    text += show(rs[i]);
  }
  text += ']';
  return text;
}

}  // namespace Tavro
