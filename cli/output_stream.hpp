#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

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

  // `interrupted` is called when a signal cuts a write short, and may throw
  // to abandon it; the bytes not yet sent stay in the buffer.
  OutputStream(int fd, std::string name, Tavro::Poll interrupted);
  OutputStream(const OutputStream&) = delete;
  OutputStream& operator=(const OutputStream&) = delete;

  // Both throw IOError when a write fails; the bytes not sent stay buffered.
  void write(std::string_view text);
  void flush();

  int fd() const { return fd_; }

 private:
  enum class Mode { Line, Block };
  void commit();
  void keepUnsent(std::string_view pending);  // what has gone leaves the buffer

  int fd_;
  std::string name_;
  Tavro::Poll interrupted_;
  std::optional<Mode> mode_;
  std::array<char, bufferSize> buffer_{};
  std::size_t used_ = 0;
};

}  // namespace Main
