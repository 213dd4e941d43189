#include "cli/send_bytes.hpp"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace Main {

namespace {

// A descriptor left non-blocking by whoever opened it is waited for, as a
// blocking one would be; a signal ends the wait as it ends a write.
int waitUntilWritable(int fd) {
  pollfd ready{fd, POLLOUT, 0};
  return ::poll(&ready, 1, -1) < 0 ? errno : 0;
}

}  // namespace

int sendBytes(int fd, std::string_view& pending, const Tavro::Poll& interrupted) {
  while (!pending.empty()) {
    const ssize_t sent = ::write(fd, pending.data(), pending.size());
    if (sent >= 0) {
      pending.remove_prefix(static_cast<std::size_t>(sent));
    } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
      const int failure = waitUntilWritable(fd);
      if (failure != 0 && failure != EINTR) return failure;
    } else if (errno != EINTR) {
      return errno;
    }
    // Whatever stopped the write short, a signal may have: a write that it
    // meets either fails with EINTR or returns what it had sent so far.
    if (!pending.empty() && interrupted) interrupted();
  }
  return 0;
}

}  // namespace Main
