#include "cli/interrupt.hpp"

#include <signal.h>

#include <gtest/gtest.h>

namespace {

struct sigaction interruptAction() {
  struct sigaction current {};
  sigaction(SIGINT, nullptr, &current);
  return current;
}

// One test, in this order: the record the handler leaves stays for the rest
// of the process.
TEST(Interrupt, RecordedOnceThenDefault) {
  Main::armInterrupt();
  const struct sigaction armed = interruptAction();
  const auto flags = static_cast<unsigned>(armed.sa_flags);
  EXPECT_EQ(flags & (SA_RESETHAND | SA_SIGINFO | SA_RESTART), SA_RESETHAND | SA_SIGINFO);
  for (int s = 1; s < NSIG; ++s) EXPECT_EQ(sigismember(&armed.sa_mask, s), 0) << s;

  EXPECT_NO_THROW(Main::pollInterrupt());
  ASSERT_EQ(raise(SIGINT), 0);
  // The first interrupt spends the handler: a second one would end the process.
  EXPECT_EQ(interruptAction().sa_handler, SIG_DFL);
  EXPECT_THROW(Main::pollInterrupt(), Main::UserInterrupt);
  EXPECT_THROW(Main::pollInterrupt(), Main::UserInterrupt);
  Main::stopInterruptDelivery();
  EXPECT_NO_THROW(Main::pollInterrupt());
}

}  // namespace
