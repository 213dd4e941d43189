#pragma once

#include <exception>
#include <string>
#include <utility>

namespace Numbers {

// A failure that carries one message and nothing else.
class ErrorCall : public std::exception {
 public:
  explicit ErrorCall(std::string message) : message_(std::move(message)) {}
  const std::string& message() const { return message_; }
  const char* what() const noexcept override { return message_.c_str(); }

 private:
  std::string message_;
};

}  // namespace Numbers
