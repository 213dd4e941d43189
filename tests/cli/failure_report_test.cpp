#include "cli/failure_report.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <exception>
#include <new>

#include "cli/io_error.hpp"
#include "numbers/error_call.hpp"

namespace {

TEST(FailureMessage, OfEachFailure) {
  struct Case {
    std::exception_ptr failure;
    const char* message;
  };
  const Case cases[] = {
      {std::make_exception_ptr(Numbers::ErrorCall("Prelude.!!: index too large")), "Prelude.!!: index too large"},
      {std::make_exception_ptr(Numbers::ErrorCall("Prelude.read: no parse")), "Prelude.read: no parse"},
      {std::make_exception_ptr(Main::commitBufferError(1, "<stdout>", ENOSPC)),
       "<stdout>: commitBuffer: resource exhausted (No space left on device)"},
      {std::make_exception_ptr(std::bad_alloc()), "out of memory"},
  };
  for (const Case& c : cases) EXPECT_EQ(Main::failureMessage(c.failure), c.message);
}

TEST(FailureLine, BytesAsTheyStand) {
  struct Case {
    const char* name;
    const char* message;
    const char* line;
  };
  const Case cases[] = {
      {"tool", "Prelude.read: no parse", "tool: Prelude.read: no parse\n"},
      {"", "Prelude.!!: index too large", ": Prelude.!!: index too large\n"},
      {"t%s\xff\xfe", "50% %n", "t%s\xff\xfe: 50% %n\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(Main::failureLine(c.name, c.message), c.line);
}

}  // namespace
