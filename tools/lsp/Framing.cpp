/*
 * Cuts a byte stream into message bodies and frames bodies for sending. Frames::next looks for the
 * empty line in the unread part of the buffer, takes the length from the fields before it and
 * hands out the body once that many bytes are there. Until then consumed_ stays put, so the next
 * call parses the same header again. Once an error is set, next gives nothing more.
 */
#include "lsp/Framing.h"

#include <cctype>

namespace Sonalith::Lsp {

namespace {

// Field names compare without regard to case, as in HTTP.
bool sameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // The casts are needed because tolower is undefined for negative char values other than
        // EOF.
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

// The value of a Content-Length field: decimal digits only, at most kMaxBody.
std::optional<std::size_t> lengthOf(std::string_view value) {
    value = trimmed(value);
    if (value.empty())
        return std::nullopt;
    std::size_t length = 0;
    for (char c : value) {
        if (c < '0' || c > '9')
            return std::nullopt;
        length = length * 10 + static_cast<std::size_t>(c - '0');
        // Tested after each digit, so the product stays near ten times kMaxBody at most and cannot
        // overflow a 64-bit size_t, however many digits arrive.
        if (length > kMaxBody)
            return std::nullopt;
    }
    return length;
}

}  // namespace

std::optional<std::string> Frames::next() {
    if (error_)
        return std::nullopt;
    // Drop what was handed out once it is most of the buffer, so that a long
    // session does not keep every message.
    if (consumed_ > 0 && consumed_ * 2 >= buffer_.size()) {
        buffer_.erase(0, consumed_);
        consumed_ = 0;
    }
    const std::string_view rest = std::string_view(buffer_).substr(consumed_);
    const std::size_t headerEnd = rest.find("\r\n\r\n");
    if (headerEnd == std::string_view::npos) {
        if (rest.size() > 64 * 1024)
            error_ = FramingError{"a header part longer than 64 KiB"};
        return std::nullopt;
    }
    std::optional<std::size_t> length;
    // Two bytes more than headerEnd keep the last field's CR LF, so the search below finds an end
    // for each field.
    std::string_view fields = rest.substr(0, headerEnd + 2);
    while (!fields.empty()) {
        const std::size_t end = fields.find("\r\n");
        const std::string_view field = fields.substr(0, end);
        fields.remove_prefix(end + 2);
        const std::size_t colon = field.find(':');
        if (colon == std::string_view::npos) {
            error_ = FramingError{"a header field without ':'"};
            return std::nullopt;
        }
        if (sameName(trimmed(field.substr(0, colon)), "Content-Length")) {
            // If the field occurs more than once, the last one sets the length.
            length = lengthOf(field.substr(colon + 1));
            if (!length) {
                error_ = FramingError{"a Content-Length that is not a number up to 1 GiB"};
                return std::nullopt;
            }
        }
    }
    if (!length) {
        error_ = FramingError{"a header part without Content-Length"};
        return std::nullopt;
    }
    const std::size_t bodyStart = headerEnd + 4;
    // The empty line was found inside rest, so bodyStart is at most rest.size() and the
    // subtraction cannot wrap.
    if (rest.size() - bodyStart < *length)
        return std::nullopt;
    std::string body(rest.substr(bodyStart, *length));
    consumed_ += bodyStart + *length;
    return body;
}

std::string frame(std::string_view body) {
    std::string message = "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n";
    message.append(body.data(), body.size());
    return message;
}

}  // namespace Sonalith::Lsp
