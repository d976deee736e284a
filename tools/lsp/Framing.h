// The protocol's base layer: each message is a header part ("Content-Length:
// N" and any other fields, each ended by CR LF, then an empty line) and N bytes
// of JSON. Frames takes the bytes as they arrive, in pieces of any size, and
// hands out whole message bodies.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace Sonalith::Lsp {

// The largest body taken; a longer one is a broken stream rather than a
// document (a 20 MB tuning file is well below it).
constexpr std::size_t kMaxBody = std::size_t(1) << 30;

// A header the stream cannot go on from: without a length there is no telling
// where the next message begins.
struct FramingError {
    std::string message;
};

class Frames {
  public:
    void feed(std::string_view bytes) { buffer_.append(bytes.data(), bytes.size()); }

    // The next whole body, none while it has not all arrived. Sets error (and
    // then gives nothing more) for a header part without a valid length.
    std::optional<std::string> next();

    const std::optional<FramingError>& error() const { return error_; }
    // Bytes received but not yet part of a message handed out.
    bool pending() const { return buffer_.size() > consumed_; }

  private:
    std::string buffer_;
    std::size_t consumed_ = 0;  // bytes of buffer_ already handed out
    std::optional<FramingError> error_;
};

// The header part and body of one message to send.
std::string frame(std::string_view body);

}  // namespace Sonalith::Lsp
