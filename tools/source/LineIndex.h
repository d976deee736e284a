// The lines of one text, indexed once: where each begins, by one rule (a line
// ends at LF, CR LF or a CR alone). It answers in the two ways the tool names
// a place: LINE:COLUMN from 1 with the column in bytes, as lint prints it,
// and a line and character from 0 in UTF-16 code units or bytes of UTF-8, as
// an editor's protocol counts them. The text must outlive the index.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace Sonalith::Tool {

// The units a character counts in: UTF-16 code units, or bytes of UTF-8.
enum class Encoding { kUtf16, kUtf8 };

// A place as an editor's protocol names it: line and character from 0.
struct EditorPosition {
    std::size_t line = 0;
    std::size_t character = 0;
    bool operator==(const EditorPosition& other) const {
        return line == other.line && character == other.character;
    }
};

// True when text holds a CR that no LF follows.
bool hasLoneCr(std::string_view text);

class LineIndex {
  public:
    // loneCrEndsLine false: a CR alone is a character of its line, as editors
    // that keep a line's bytes between LFs count it.
    explicit LineIndex(std::string_view text, bool loneCrEndsLine = true);

    // LINE and COLUMN from 1, the column in bytes. An offset at the end of the
    // text names the place after the last byte.
    struct Position {
        std::size_t line, column;
    };
    Position at(std::size_t offset) const;
    // "LINE:COLUMN".
    std::string text(std::size_t offset) const;

    // The offset of a position. A character past the end of its line is the
    // line's end (before its line break), a line past the last is the end of
    // the text, as the protocol asks of a server.
    std::size_t offsetOf(const EditorPosition& position, Encoding encoding) const;
    // The position of the byte at offset (an offset inside a character counts
    // from the character's first byte); an offset past the end is the end.
    EditorPosition positionOf(std::size_t offset, Encoding encoding) const;

    std::size_t lineCount() const { return starts_.size(); }

  private:
    // The line's bytes without its line break.
    std::string_view line(std::size_t index) const;
    // The index of the line that holds offset.
    std::size_t lineOf(std::size_t offset) const;

    std::string_view text_;
    bool loneCrEndsLine_;
    std::vector<std::size_t> starts_;
};

}  // namespace Sonalith::Tool
