// Parser: a cursor over a document held in memory, with the primitive moves
// the reader is built from. Every failed move raises Parser::Exception with the
// move's message followed by ": [" + the rest of the document + "]".
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "ByteSet.h"
#include "MessageException.h"

namespace Vesk {

class Parser {
  public:
    class Exception : public detail::MessageException {
      public:
        using MessageException::MessageException;
    };

    // Largest document the reader takes: every length in the tree is a 32-bit count.
    static constexpr std::size_t kMaxLength = UINT32_MAX;

    // Does not copy or own the bytes: they must stay alive and unchanged while the
    // parser is in use. A length above kMaxLength raises Exception rather than
    // reading a truncated prefix.
    Parser(const char* begin, std::size_t length);

    const char* begin() const { return begin_; }
    const char* end() const { return end_; }
    const char* current() const { return current_; }
    bool atEnd() const { return current_ == end_; }

    // Sets the cursor to position, or back to begin() when position is null.
    void seek(const char* position) { current_ = position ? position : begin_; }

    // Moves one byte forward; fails at the end.
    void advance() {
        if (current_ == end_)
            fail("Parse past end of buffer");
        ++current_;
    }

    // Steps over byte and returns the position after it.
    const char* expect(char byte) {
        if (current_ == end_)
            fail("Parse past end of buffer");
        if (*current_ != byte)
            fail("Skipping wrong character");
        return ++current_;
    }

    // Moves to the next occurrence of byte (the cursor may already be on it).
    const char* skipTo(char byte);

    // Moves to the next member of set; fails when the end comes first.
    const char* skipToAnyOf(const ByteSet& set) {
        const char* p = current_;
        while (p != end_ && !set.contains(*p))
            ++p;
        current_ = p;
        if (p == end_)
            fail("Parse past end of buffer");
        return p;
    }

    // Moves past any run of members of set; stops at the end without failing.
    const char* skipAnyOf(const ByteSet& set) {
        const char* p = current_;
        while (p != end_ && set.contains(*p))
            ++p;
        current_ = p;
        return p;
    }

    // Raises Exception(message + ": [" + bytes from current to end + "]").
    [[noreturn]] void fail(const char* message) const;

  private:
    const char* begin_;
    const char* end_;
    const char* current_;
};

}  // namespace Vesk
