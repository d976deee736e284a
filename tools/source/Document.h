// A tuning file read with the library's own XML reader, for the answers the
// exports do not give: where reading failed, and what the tree holds.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ReadObserver.h"
#include "XmlElement.h"

namespace Sonalith::Tool {

// Why and where reading stopped.
struct ReadFailure {
    std::string message;            // the reader's own message, whole (NUL bytes too)
    std::optional<std::size_t> at;  // byte offset where the reader stood, if it had begun
    std::string hint;               // a plain hint for the common causes, or empty
    // What failed, as the reader tells its observer; none when it was not the
    // reading of the tree (a file too large, memory).
    std::optional<Vesk::ReadFailure> kind = std::nullopt;
};

struct Document {
    Vesk::XmlElement::Ptr root;          // null when reading failed
    std::optional<ReadFailure> failure;  // set when reading failed
};

// Reads bytes as the library's OpenTuningFile does.
Document readDocument(const std::string& bytes);

// LINE and COLUMN of byte offsets, both from 1: lines end at LF, CR LF or a
// CR alone, as editors count them; the column counts bytes, as compilers
// and Vim's quickfix do (a tab is one), but for the byte-order mark of the
// first line, which an editor does not show. An offset at the end of the
// bytes names the place after the last byte. bytes must outlive the index.
class LineIndex {
  public:
    explicit LineIndex(std::string_view bytes);
    struct Position {
        std::size_t line, column;
        // The column in characters (a UTF-8 sequence is one), as SARIF's
        // unicodeCodePoints and most editors count.
        std::size_t character;
    };
    Position at(std::size_t offset) const;
    // "LINE:COLUMN".
    std::string text(std::size_t offset) const;

  private:
    std::string_view bytes_;
    std::vector<std::size_t> lineStarts_;
    std::vector<bool> plain_;  // by line: ASCII alone, a byte is a character
};

// "LINE:COLUMN" of the byte at offset, as LineIndex gives it.
std::string positionOf(const std::string& bytes, std::size_t offset);

// True for a root the exports read as a tuning file.
bool isTuningRoot(const Vesk::XmlElement& root);

}  // namespace Sonalith::Tool
