#pragma once

#include <string_view>

namespace Main {

// The head of a failure line: the bytes of the first word of the argument
// vector after its last "/" (all of it when it holds none); empty when the
// vector holds no word. A view into that word, which lives as long as the
// process: taking the name needs no memory, and a signal handler may read it.
std::string_view programName(int argc, const char* const* argv);

}  // namespace Main
