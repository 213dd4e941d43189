#include "cli/output_stream.hpp"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <utility>

#include "cli/io_error.hpp"

namespace Main {

// Marks the stream busy for the scope of one of its public operations. The
// fences keep the compiler from moving the buffer's changes out of the
// scope, so that a signal handler that finds the stream idle finds its
// buffer whole.
class OutputStream::Busy {
 public:
  explicit Busy(OutputStream& stream) : stream_(stream) {
    stream_.busy_ = 1;
    std::atomic_signal_fence(std::memory_order_seq_cst);
  }
  ~Busy() {
    std::atomic_signal_fence(std::memory_order_seq_cst);
    stream_.busy_ = 0;
  }
  Busy(const Busy&) = delete;
  Busy& operator=(const Busy&) = delete;

 private:
  OutputStream& stream_;
};

OutputStream::OutputStream(int fd, std::string name, Tavro::Poll interrupted, WriteCall writeCall)
    : fd_(fd), name_(std::move(name)), interrupted_(std::move(interrupted)), write_(writeCall) {}

void OutputStream::write(std::string_view text) {
  const Busy busy(*this);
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
  const Busy busy(*this);
  if (used_ > 0) commit();
}

int OutputStream::sendPending() noexcept {
  if (busy_ != 0) return 0;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  const Busy busy(*this);
  std::string_view pending(buffer_.data(), used_);
  const int failure = sendBytes(fd_, pending, {}, write_);
  keepUnsent(pending);
  return failure;
}

void OutputStream::commit() {
  std::string_view pending(buffer_.data(), used_);
  int failure = 0;
  try {
    failure = sendBytes(fd_, pending, interrupted_, write_);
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
