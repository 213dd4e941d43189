#pragma once

#include <string_view>

#include "engine/poll.hpp"

namespace Main {

// Writes `pending` to fd until every byte has gone, moving the front of
// `pending` past each byte sent. Returns 0, or the error number of the write
// that failed. A write that a signal cut off early calls `interrupted` (when
// set), which may throw to abandon the rest; otherwise the write goes on.
int sendBytes(int fd, std::string_view& pending, const Tavro::Poll& interrupted);

}  // namespace Main
