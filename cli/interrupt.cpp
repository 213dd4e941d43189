#include "cli/interrupt.hpp"

#include <signal.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>

namespace Main {

namespace {

volatile std::sig_atomic_t interruptRecorded = 0;
bool delivering = true;

void recordInterrupt(int, siginfo_t*, void*) { interruptRecorded = 1; }

}  // namespace

void armInterrupt() {
  struct sigaction action {};
  action.sa_sigaction = recordInterrupt;
  sigemptyset(&action.sa_mask);
  // SA_RESETHAND is the top bit, an unsigned constant; the field is an int.
  // On the alternate stack, should there be one: the interrupt may come when
  // the stack is spent.
  action.sa_flags = static_cast<int>(SA_RESETHAND | SA_SIGINFO | SA_ONSTACK);
  sigaction(SIGINT, &action, nullptr);
}

void pollInterrupt() {
  if (delivering && interruptRecorded != 0) throw UserInterrupt{};
}

void stopInterruptDelivery() { delivering = false; }

void raiseInterruptSignal() {
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  sigset_t interrupt;
  sigemptyset(&interrupt);
  sigaddset(&interrupt, SIGINT);
  sigprocmask(SIG_UNBLOCK, &interrupt, nullptr);
  kill(getpid(), SIGINT);
  std::exit(255);
}

}  // namespace Main
