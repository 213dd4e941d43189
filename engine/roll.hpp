#pragma once

#include <string>
#include <vector>

namespace Tavro {

// A roll mode: advantage keeps the higher of two rolls, disadvantage the lower.
enum class Roll : unsigned char { A, D };

// Layers in order of application: the first acts on the plain die.
using RollSequence = std::vector<Roll>;

std::string show(Roll r);                  // "A" or "D"
std::string show(const RollSequence& rs);  // "[A,D,A]", "[]"

}  // namespace Tavro
