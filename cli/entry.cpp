#include <unistd.h>

#include <clocale>
#include <cstddef>
#include <exception>
#include <span>
#include <string_view>
#include <utility>

#include "cli/driver.hpp"
#include "cli/interrupt.hpp"
#include "cli/memory_exhaustion.hpp"
#include "cli/output_stream.hpp"
#include "cli/program_name.hpp"
#include "cli/run_ending.hpp"
#include "cli/stack_overflow.hpp"
#include "cli/write_signals.hpp"
#include "engine/poll.hpp"

namespace {

// Standard output and its buffer live outside main's frame: the stack is
// the arguments' and the computation's, and a signal handler reaches the
// stream here.
Main::OutputStream standardOutput(STDOUT_FILENO, "<stdout>", Main::pollInterrupt);

}  // namespace

int main(int argc, char** argv) {
  // Before anything else, so that no interrupt can end the run unflushed.
  Main::armInterrupt();
  // A view into argv[0], which needs no memory.
  const std::string_view name = Main::programName(argc, argv);
  Main::catchStackOverflow(standardOutput, name);
  std::setlocale(LC_CTYPE, "");
  Main::catchWriteSignals();
  Main::endRunWhenMemoryRunsOut(standardOutput, name);

  const Tavro::Poll poll = Main::pollInterrupt;
  const std::span<const char* const> arguments(argv + (argc > 0 ? 1 : 0),
                                               static_cast<std::size_t>(argc > 0 ? argc - 1 : 0));
  std::exception_ptr failure;
  try {
    Main::main(arguments, standardOutput, poll);
    // An interrupt recorded while the main action ran, however late, ends
    // the run as an interrupt.
    Main::pollInterrupt();
  } catch (...) {
    failure = std::current_exception();
  }
  Main::stopInterruptDelivery();
  if (failure) Main::topHandler(std::move(failure), standardOutput, name);
  Main::normalEnd(standardOutput, name);
}
