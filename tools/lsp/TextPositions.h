// Positions in an editor's text as the protocol counts them: a line from 0, a
// character from 0 in the units the client and server agreed on (UTF-16 code
// units by default, or bytes of UTF-8), and lines ended by LF, CR LF or CR
// alone. The server holds offsets in bytes; this is where the two meet.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace Sonalith::Lsp {

enum class Encoding { kUtf16, kUtf8 };

struct Position {
    std::size_t line = 0;
    std::size_t character = 0;
    bool operator==(const Position& other) const {
        return line == other.line && character == other.character;
    }
};

// The line starts of one text, indexed once; the text must outlive it.
class TextPositions {
  public:
    explicit TextPositions(std::string_view text);

    // The offset of a position. A character past the end of its line is the
    // line's end (before its line break), a line past the last is the end of
    // the text, as the protocol asks of a server.
    std::size_t offsetOf(const Position& position, Encoding encoding) const;
    // The position of the byte at offset (an offset inside a character counts
    // from the character's first byte); an offset past the end is the end.
    Position positionOf(std::size_t offset, Encoding encoding) const;

    std::size_t lineCount() const { return starts_.size(); }

  private:
    // The line's bytes without its line break.
    std::string_view line(std::size_t index) const;

    std::string_view text_;
    std::vector<std::size_t> starts_;
};

}  // namespace Sonalith::Lsp
