#pragma once

#include <string_view>

#include "cli/output_stream.hpp"

namespace Main {

// From here on, memory that runs out where no std::bad_alloc can be thrown
// ends the run as a bad_alloc that left the main action would: standard
// output flushed, the failure line "out of memory", status 1. Those places
// are GMP's allocations, which may neither fail nor be left by an exception,
// and the allocation of a thrown exception itself, which the C++ runtime
// answers with std::terminate once its reserve is gone. `out` and
// `programName` must live until the process ends.
void endRunWhenMemoryRunsOut(OutputStream& out, std::string_view programName);

}  // namespace Main
