// The byte classes the reader works with, as the tool's messages need them.
#pragma once

#include <cstddef>
#include <string_view>

namespace Sonalith::Tool {

// Space, tab, CR and LF: what the reader trims and skips between names.
inline bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The bytes an element name may start with: ASCII letters, '_', ':', 0x80 and above.
inline bool startsName(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':' || byte >= 0x80;
}

// The tag name after the '<' (or "</") at lt: up to white space, '/' or '>'.
inline std::string_view tagNameAt(std::string_view bytes, std::size_t lt) {
    std::size_t begin = lt + 1;
    if (begin < bytes.size() && bytes[begin] == '/')
        ++begin;
    std::size_t end = begin;
    while (end < bytes.size() && !isSpace(bytes[end]) && bytes[end] != '/' && bytes[end] != '>')
        ++end;
    return bytes.substr(begin, end - begin);
}

}  // namespace Sonalith::Tool
