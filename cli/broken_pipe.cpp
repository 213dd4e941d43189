#include "cli/broken_pipe.hpp"

#include <signal.h>

namespace Main {

namespace {

void ignoreBrokenPipe(int) {}

}  // namespace

void catchBrokenPipe() {
  // A handler rather than SIG_IGN: an ignored signal would stay ignored in
  // whatever this process went on to execute.
  struct sigaction action {};
  action.sa_handler = ignoreBrokenPipe;
  sigemptyset(&action.sa_mask);
  sigaction(SIGPIPE, &action, nullptr);
}

}  // namespace Main
