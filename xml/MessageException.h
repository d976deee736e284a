// Common shape of the reader's three exception classes: a std::exception that
// carries one message string and returns it from what().
#pragma once

#include <exception>
#include <string>
#include <utility>

namespace Vesk::detail {

class MessageException : public std::exception {
  public:
    explicit MessageException(std::string message) : message_(std::move(message)) {}
    const char* what() const noexcept override { return message_.c_str(); }
    // The whole message: what() ends at its first NUL, and a message that
    // quotes a document may hold NUL bytes.
    const std::string& message() const noexcept { return message_; }

  private:
    std::string message_;
};

}  // namespace Vesk::detail
