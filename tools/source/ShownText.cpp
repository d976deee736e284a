#include "source/ShownText.h"

#include <algorithm>

#include "Utf8.h"

namespace Sonalith::Tool {

namespace {

void appendEscaped(std::string& out, unsigned char byte) {
    static const char kHex[] = "0123456789ABCDEF";
    switch (byte) {
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            out += "\\x";
            out += kHex[byte >> 4];
            out += kHex[byte & 0x0F];
    }
}

}  // namespace

std::string shown(std::string_view text, std::size_t limit) {
    std::string out;
    std::string piece;
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        piece.clear();
        std::size_t length = 1;
        if (byte < 0x20 || byte == 0x7F) {
            appendEscaped(piece, byte);
        } else {
            // A valid sequence stays whole; any other byte counts alone.
            length = std::max<std::size_t>(1, Vesk::detail::utf8SequenceAt(text.substr(i)));
            piece.assign(text.substr(i, length));
        }
        if (out.size() + piece.size() > limit)
            return out + "...";
        out += piece;
        i += length;
    }
    return out;
}

std::string quoted(std::string_view text) {
    return '"' + shown(text) + '"';
}

std::string angled(std::string_view name) {
    return '<' + shown(name) + '>';
}

}  // namespace Sonalith::Tool
