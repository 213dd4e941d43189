#pragma once

namespace Main {

// Catches the signals that a failing write raises before it fails, SIGPIPE
// (a pipe without reader) and SIGXFSZ (past the file size limit), with a
// handler that does nothing, so that the write fails with EPIPE or EFBIG
// instead of ending the process, and the failure is reported as any other.
void catchWriteSignals();

}  // namespace Main
