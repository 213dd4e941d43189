#pragma once

#include <span>

#include "cli/output_stream.hpp"
#include "engine/poll.hpp"

namespace Main {

// The program's main action: reads the arguments (the words after the
// program name) as the number of faces, the target expected value and the
// tolerance, each when first needed, and writes the report line to `out`.
// Every failure leaves it uncaught: a missing or unreadable argument, no
// roll sequence within the tolerance, a failed write, whatever `poll` throws
// during the search.
void main(std::span<const char* const> arguments, OutputStream& out, const Tavro::Poll& poll);

}  // namespace Main
