#pragma once

namespace Main {

// The failure that a recorded interrupt becomes in the main action.
struct UserInterrupt {};

// Catches SIGINT with a handler that only records it. The handler is reset
// by the system as it runs, so a second interrupt ends the process at once,
// and system calls that the first one meets return early (EINTR).
void armInterrupt();

// Throws UserInterrupt once an interrupt has been recorded, until
// stopInterruptDelivery is called; does nothing after that.
void pollInterrupt();

// The main action has returned or failed: interrupts no longer reach it.
void stopInterruptDelivery();

// Ends the process by SIGINT's default action; with status 255 should the
// process survive it.
[[noreturn]] void raiseInterruptSignal();

}  // namespace Main
