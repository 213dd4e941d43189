#include "cli/output_stream.hpp"

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <utility>

#include "cli/io_error.hpp"
#include "cli/send_bytes.hpp"

namespace Main {

OutputStream::OutputStream(int fd, std::string name, Tavro::Poll interrupted)
    : fd_(fd), name_(std::move(name)), interrupted_(std::move(interrupted)) {}

void OutputStream::write(std::string_view text) {
  if (!mode_) mode_ = ::isatty(fd_) == 1 ? Mode::Line : Mode::Block;
  while (!text.empty()) {
    if (used_ == buffer_.size()) commit();  // left full by a failed send
    std::size_t take = std::min(buffer_.size() - used_, text.size());
    bool lineEnds = false;
    if (*mode_ == Mode::Line) {
      const std::size_t newline = text.substr(0, take).find('\n');
      if (newline != std::string_view::npos) {
        take = newline + 1;
        lineEnds = true;
      }
    }
    std::memcpy(buffer_.data() + used_, text.data(), take);
    used_ += take;
    text.remove_prefix(take);
    if (lineEnds || used_ == buffer_.size()) commit();
  }
}

void OutputStream::flush() {
  if (used_ > 0) commit();
}

void OutputStream::commit() {
  std::string_view pending(buffer_.data(), used_);
  int failure = 0;
  try {
    failure = sendBytes(fd_, pending, interrupted_);
  } catch (...) {
    keepUnsent(pending);
    throw;
  }
  keepUnsent(pending);
  if (failure != 0) throw commitBufferError(fd_, name_, failure);
}

void OutputStream::keepUnsent(std::string_view pending) {
  std::memmove(buffer_.data(), pending.data(), pending.size());
  used_ = pending.size();
}

}  // namespace Main
