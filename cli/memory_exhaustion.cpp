#include "cli/memory_exhaustion.hpp"

#include <gmp.h>

#include <cstdlib>
#include <exception>

#include "cli/failure_report.hpp"
#include "cli/interrupt.hpp"
#include "cli/run_ending.hpp"

namespace Main {

namespace {

OutputStream* stream = nullptr;
std::string_view name;
std::terminate_handler previousTerminate = nullptr;

[[noreturn]] void endOutOfMemory() {
  stopInterruptDelivery();
  endWithFailureLine(*stream, name, outOfMemory);
}

void* gmpAllocate(std::size_t size) {
  void* block = std::malloc(size);
  if (block == nullptr && size != 0) endOutOfMemory();
  return block;
}

void* gmpReallocate(void* block, std::size_t, std::size_t size) {
  void* moved = std::realloc(block, size);
  if (moved == nullptr && size != 0) endOutOfMemory();
  return moved;
}

void gmpFree(void* block, std::size_t) { std::free(block); }

// The runtime terminates without an exception in flight when it cannot
// allocate the one being thrown. This program calls for termination in no
// other way, so that is memory running out; any other termination is left
// to the handler it replaced.
[[noreturn]] void onTerminate() {
  if (!std::current_exception()) endOutOfMemory();
  if (previousTerminate != nullptr) previousTerminate();
  std::abort();
}

}  // namespace

void endRunWhenMemoryRunsOut(OutputStream& out, std::string_view programName) {
  stream = &out;
  name = programName;
  mp_set_memory_functions(gmpAllocate, gmpReallocate, gmpFree);
  previousTerminate = std::set_terminate(onTerminate);
}

}  // namespace Main
