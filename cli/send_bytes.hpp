#pragma once

#include <sys/types.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cstddef>
#include <span>
#include <string_view>

#include "engine/poll.hpp"

namespace Main {

// The system call that sends bytes: write(2), or a fault put in its place.
using WriteCall = ssize_t (*)(int fd, const void* bytes, std::size_t count);

// Writes `pending` to fd until every byte has gone, moving the front of
// `pending` past each byte sent. Returns 0, or the error number of the write
// that failed; a write that takes nothing of a non-empty buffer has failed
// with ENOSPC, since the device would be offered the same bytes forever.
// Each write, whole, short or cut off by a signal, is followed by a call of
// `interrupted` (when set), which may throw to abandon the rest.
int sendBytes(int fd, std::string_view& pending, const Tavro::Poll& interrupted, WriteCall write = ::write);

// Writes the pieces one after another, gathered in one writev unless the
// descriptor takes only part of them. Allocates nothing and asks nobody
// whether to go on, and only async-signal-safe calls are made: it serves
// lines that must go out when memory or stack has run out. The pieces are
// used up as they go. Returns 0 or the error number of the call that failed.
int sendGathered(int fd, std::span<iovec> pieces) noexcept;

// The piece for a text, for sendGathered.
iovec gatherPiece(std::string_view text) noexcept;

}  // namespace Main
