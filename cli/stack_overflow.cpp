#include "cli/stack_overflow.hpp"

#include <signal.h>
#include <sys/resource.h>
#include <ucontext.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>

#include "cli/failure_report.hpp"

namespace Main {

namespace {

// The handler's own stack: the thread's is spent when it runs. Large enough
// for a signal frame with every vector register and for whatever handler
// the signal is passed back to.
alignas(16) char handlerStack[64 * 1024];

OutputStream* stream = nullptr;
std::string_view name;
std::uintptr_t stackTop = 0;
std::uintptr_t stackReach = 0;  // how far below stackTop the stack may go
struct sigaction previousSegv {
}, previousBus{};

std::uintptr_t stackPointer(const void* context) {
  const mcontext_t& machine = static_cast<const ucontext_t*>(context)->uc_mcontext;
#if defined(__x86_64__)
  return static_cast<std::uintptr_t>(machine.gregs[REG_RSP]);
#elif defined(__i386__)
  return static_cast<std::uintptr_t>(machine.gregs[REG_ESP]);
#elif defined(__aarch64__)
  return static_cast<std::uintptr_t>(machine.sp);
#elif defined(__arm__)
  return static_cast<std::uintptr_t>(machine.arm_sp);
#else
#error "the stack pointer of a signal's context is not known for this processor"
#endif
}

// Whether the signal reports an instruction's access to an address; one sent
// by a process (kill) or by the kernel for no address carries none.
bool carriesFaultAddress(const siginfo_t* info) { return info->si_code > 0 && info->si_code != SI_KERNEL; }

// Whether the fault is an access to the part of the main thread's stack that
// could not be had. A function reaches its frame below the stack pointer
// only by a push, a call or the few words under it that an ABI lets a leaf
// use (128 bytes on x86-64), never a page away; and it reaches it above the
// stack pointer, up to where the stack stood when it was guarded, only
// within frames that the stack pointer has already passed. Every address in
// [stack pointer - one page, top of the stack) is therefore the stack's, as
// long as the stack pointer is the stack's: no further from the top than
// the stack limit and the gap the kernel keeps below a stack (256 pages),
// which no frame jumps. When such an address faults the stack could not
// grow there: it met its limit or another mapping.
bool isStackOverflow(const siginfo_t* info, const void* context) {
  if (!carriesFaultAddress(info)) return false;
  const auto address = reinterpret_cast<std::uintptr_t>(info->si_addr);
  const std::uintptr_t pointer = stackPointer(context);
  const std::uintptr_t page = 4096;
  return address < stackTop && address + page >= pointer && stackTop - pointer <= stackReach;
}

void onFault(int number, siginfo_t* info, void* context) {
  if (isStackOverflow(info, context)) {
    stream->sendPending();
    writeFailureLine(name, stackOverflow);
    _exit(1);
  }
  // Not this program's to report: the fault goes to whoever handled it
  // before, or ends the process by its signal. A fault comes back as soon as
  // the faulting instruction runs again; a signal sent is sent again.
  sigaction(number, number == SIGSEGV ? &previousSegv : &previousBus, nullptr);
  if (!carriesFaultAddress(info)) raise(number);
}

}  // namespace

void catchStackOverflow(OutputStream& out, std::string_view programName) {
  stream = &out;
  name = programName;
  // Everything above this frame is mapped already; the frames below are
  // what may run out.
  stackTop = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
  rlimit limit{};
  const std::uintptr_t guardGap = 256 * 4096;
  stackReach = getrlimit(RLIMIT_STACK, &limit) == 0 && limit.rlim_cur < stackTop - guardGap
                   ? static_cast<std::uintptr_t>(limit.rlim_cur) + guardGap
                   : stackTop;

  stack_t handlerOwn{};
  handlerOwn.ss_sp = handlerStack;
  handlerOwn.ss_size = sizeof handlerStack;
  sigaltstack(&handlerOwn, nullptr);

  struct sigaction action {};
  action.sa_sigaction = onFault;
  action.sa_flags = SA_SIGINFO | SA_ONSTACK;
  sigemptyset(&action.sa_mask);
  sigaction(SIGSEGV, &action, &previousSegv);
  sigaction(SIGBUS, &action, &previousBus);
}

}  // namespace Main
