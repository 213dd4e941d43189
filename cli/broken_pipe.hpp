#pragma once

namespace Main {

// Catches SIGPIPE with a handler that does nothing, so that a write to a pipe
// without reader fails with EPIPE instead of ending the process.
void catchBrokenPipe();

}  // namespace Main
