#pragma once

#include <string_view>

#include "cli/output_stream.hpp"

namespace Main {

// From here on, a run whose stack runs out ends with standard output sent
// (when what it holds can be sent whole), the failure line "stack
// overflow" and status 1, instead of by SIGSEGV. Every other segmentation
// fault or bus error still ends the process by its signal. Call it from the
// entry point, on the main thread: the stack it guards is the one it runs on.
// `out` and `programName` must live until the process ends.
void catchStackOverflow(OutputStream& out, std::string_view programName);

}  // namespace Main
