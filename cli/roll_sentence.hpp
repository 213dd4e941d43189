#pragma once

#include <string>
#include <string_view>

#include "engine/roll.hpp"

namespace Main {

// "advantage" for A, "disadvantage" for D.
std::string_view longName(Tavro::Roll r);

// "roll a " name, " with " and the word of each layer innermost first, ".".
std::string prettyPrint(std::string_view name, const Tavro::RollSequence& rolls);

}  // namespace Main
