#include "Parser.h"

#include <cstring>

namespace Vesk {

Parser::Parser(const char* begin, std::size_t length)
    : begin_(begin), end_(begin), current_(begin) {
    if (length > kMaxLength) {
        throw Exception("document of 4 GiB or more");
    }
    end_ = begin + length;
}

const char* Parser::skipTo(char byte) {
    if (current_ == end_)
        fail("Parse past end of buffer");
    // Most runs are short (the white space between tags), so look at a few bytes
    // directly before handing a long run to memchr.
    const char* p = current_;
    const char* const shortEnd = end_ - p > 16 ? p + 16 : end_;
    while (p != shortEnd && *p != byte)
        ++p;
    if (p == shortEnd && p != end_) {
        const void* hit =
            std::memchr(p, static_cast<unsigned char>(byte), static_cast<std::size_t>(end_ - p));
        p = hit ? static_cast<const char*>(hit) : end_;
    }
    current_ = p;
    if (p == end_)
        fail("Parse past end of buffer");
    return p;
}

void Parser::fail(const char* message) const {
    std::string text(message);
    text += ": [";
    text.append(current_, static_cast<std::size_t>(end_ - current_));
    text += ']';
    throw Exception(std::move(text));
}

}  // namespace Vesk
