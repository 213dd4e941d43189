#include "cli/write_signals.hpp"

#include <signal.h>

#include <initializer_list>

namespace Main {

namespace {

void ignoreSignal(int) {}

}  // namespace

void catchWriteSignals() {
  // A handler rather than SIG_IGN: an ignored signal would stay ignored in
  // whatever this process went on to execute. On the alternate stack, should
  // there be one, since the write may be made with the stack spent.
  struct sigaction action {};
  action.sa_handler = ignoreSignal;
  action.sa_flags = SA_ONSTACK;
  sigemptyset(&action.sa_mask);
  for (const int number : {SIGPIPE, SIGXFSZ}) sigaction(number, &action, nullptr);
}

}  // namespace Main
