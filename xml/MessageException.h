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

  private:
    std::string message_;
};

}  // namespace Vesk::detail
