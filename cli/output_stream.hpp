#pragma once

#include <array>
#include <csignal>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "cli/send_bytes.hpp"
#include "engine/poll.hpp"

namespace Main {

// A buffered text stream on a file descriptor. Its mode is chosen by the
// first write: line mode when the descriptor is a terminal then, block mode
// otherwise. Bytes are sent whenever the buffer fills, at each flush, and in
// line mode at each newline with everything before it.
//
// Every text this program writes is ASCII, which every locale it runs in
// encodes as itself, so the stream carries the text's bytes unchanged.
class OutputStream {
 public:
  static constexpr std::size_t bufferSize = 8096;

  // `interrupted` is called after each write the stream makes, and may
  // throw to abandon the rest; the bytes not yet sent stay in the buffer.
  OutputStream(int fd, std::string name, Tavro::Poll interrupted, WriteCall writeCall = ::write);
  OutputStream(const OutputStream&) = delete;
  OutputStream& operator=(const OutputStream&) = delete;

  // Both throw IOError when a write fails; the bytes not sent stay buffered.
  void write(std::string_view text);
  void flush();

  // Sends what the buffer holds for the end of a run, which discards a
  // failure: raises nothing, allocates nothing and asks `interrupted`
  // nothing. Returns 0 or the error number of the write that failed. An
  // ending may begin while the stream is in the middle of its own work (a
  // signal, or memory gone as a poll's failure is thrown): then nothing is
  // sent, so that what goes out is always a prefix of what was written.
  // Async-signal-safe.
  int sendPending() noexcept;

  int fd() const { return fd_; }

 private:
  enum class Mode { Line, Block };
  class Busy;
  void commit();
  void keepUnsent(std::string_view pending);  // what has gone leaves the buffer

  int fd_;
  std::string name_;
  Tavro::Poll interrupted_;
  WriteCall write_;
  std::optional<Mode> mode_;
  std::array<char, bufferSize> buffer_{};
  std::size_t used_ = 0;
  // Set while the buffer may be half changed; a signal handler reads it.
  volatile std::sig_atomic_t busy_ = 0;
};

}  // namespace Main
