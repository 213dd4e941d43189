#include "cli/send_bytes.hpp"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace Main {

namespace {

// A descriptor left non-blocking by whoever opened it is waited for, as a
// blocking one would be; a signal ends the wait as it ends a write.
int waitUntilWritable(int fd) noexcept {
  pollfd ready{fd, POLLOUT, 0};
  return ::poll(&ready, 1, -1) < 0 ? errno : 0;
}

// What a write that failed (returned a negative count) leaves to do: 0 to
// try again, or the error number that ends the sending.
int retryOrFailure(int fd) noexcept {
  if (errno == EAGAIN || errno == EWOULDBLOCK) {
    const int failure = waitUntilWritable(fd);
    return failure == EINTR ? 0 : failure;
  }
  return errno == EINTR ? 0 : errno;
}

}  // namespace

int sendBytes(int fd, std::string_view& pending, const Tavro::Poll& interrupted, WriteCall write) {
  while (!pending.empty()) {
    const ssize_t sent = write(fd, pending.data(), pending.size());
    if (sent == 0) return ENOSPC;
    if (sent > 0) {
      pending.remove_prefix(static_cast<std::size_t>(sent));
    } else if (const int failure = retryOrFailure(fd); failure != 0) {
      return failure;
    }
    // Every write is a point of progress: an interrupt that cut it short or
    // came while it ran stops the sending within one piece, and what went
    // out is a prefix of the text.
    if (interrupted) interrupted();
  }
  return 0;
}

int sendGathered(int fd, std::span<iovec> pieces) noexcept {
  while (true) {
    while (!pieces.empty() && pieces.front().iov_len == 0) pieces = pieces.subspan(1);
    if (pieces.empty()) return 0;
    ssize_t sent = ::writev(fd, pieces.data(), static_cast<int>(pieces.size()));
    if (sent == 0) return ENOSPC;
    if (sent < 0) {
      if (const int failure = retryOrFailure(fd); failure != 0) return failure;
      continue;
    }
    // The kernel took `sent` bytes from the front: whole pieces, then part
    // of one.
    while (!pieces.empty() && static_cast<std::size_t>(sent) >= pieces.front().iov_len) {
      sent -= static_cast<ssize_t>(pieces.front().iov_len);
      pieces = pieces.subspan(1);
    }
    if (sent > 0) {
      pieces.front().iov_base = static_cast<char*>(pieces.front().iov_base) + sent;
      pieces.front().iov_len -= static_cast<std::size_t>(sent);
    }
  }
}

iovec gatherPiece(std::string_view text) noexcept {
  // writev only reads the pieces; iovec has one type for reading and writing.
  return {const_cast<char*>(text.data()), text.size()};
}

}  // namespace Main
