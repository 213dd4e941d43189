#include <unistd.h>

#include <clocale>
#include <cstddef>
#include <exception>
#include <span>
#include <string>

#include "cli/broken_pipe.hpp"
#include "cli/driver.hpp"
#include "cli/interrupt.hpp"
#include "cli/output_stream.hpp"
#include "cli/program_name.hpp"
#include "cli/run_ending.hpp"
#include "engine/poll.hpp"

int main(int argc, char** argv) {
  // Before anything else, so that no interrupt can end the run unflushed.
  Main::armInterrupt();
  std::setlocale(LC_CTYPE, "");
  const std::string name = Main::programName(argc, argv);
  Main::catchBrokenPipe();

  const Tavro::Poll poll = Main::pollInterrupt;
  Main::OutputStream out(STDOUT_FILENO, "<stdout>", poll);
  const std::span<const char* const> arguments(argv + (argc > 0 ? 1 : 0),
                                               static_cast<std::size_t>(argc > 0 ? argc - 1 : 0));
  std::exception_ptr failure;
  try {
    Main::main(arguments, out, poll);
    // An interrupt recorded while the main action ran, however late, ends
    // the run as an interrupt.
    Main::pollInterrupt();
  } catch (...) {
    failure = std::current_exception();
  }
  Main::stopInterruptDelivery();
  if (failure) Main::topHandler(failure, out, name);
  Main::normalEnd(out, name);
}
