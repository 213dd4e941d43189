#pragma once

#include <string>

namespace Main {

// The head of a failure line: the bytes of the first word of the argument
// vector after its last "/" (all of it when it holds none); empty when the
// vector holds no word.
std::string programName(int argc, const char* const* argv);

}  // namespace Main
