/*
 * Out-of-line parts of the cursor: a length check before any byte is read, and a search that
 * reports failure through fail.
 */
#include "Parser.h"

#include "Scan.h"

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
    current_ = detail::findByte(current_, end_, byte);
    // A miss leaves the cursor at the end, so the message closes with an empty "[]".
    if (current_ == end_)
        fail("Parse past end of buffer");
    return current_;
}

void Parser::fail(const char* message) const {
    std::string text(message);
    text += ": [";
    text.append(current_, static_cast<std::size_t>(end_ - current_));
    text += ']';
    throw Exception(std::move(text));
}

}  // namespace Vesk
