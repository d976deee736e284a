// The texts the editor has open, by URI, as its buffers hold them: opened
// whole, then changed whole or by ranges. A text is shared read-only with work
// that runs beside the message loop; a change makes a new one.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "source/LineIndex.h"

namespace Sonalith::Lsp {

// How the client counts positions: in the units the client and server agreed
// on, and with a CR alone ending a line (as the protocol says) or not (as
// some editors count it, which keep the bytes between LFs as one line).
struct Encoding {
    Tool::Encoding units = Tool::Encoding::kUtf16;
    bool loneCrEndsLine = true;
};
using Position = Tool::EditorPosition;

using Text = std::shared_ptr<const std::string>;

struct OpenDocument {
    Text text;
    std::int64_t version = 0;
};

// One entry of didChange's contentChanges: a range (then it replaces those
// bytes) or none (then text is the whole document).
struct TextChange {
    std::optional<std::pair<Position, Position>> range;
    std::string text;
};

class Documents {
  public:
    void open(const std::string& uri, std::string text, std::int64_t version);
    // Applies the changes in order; false for a document that is not open.
    bool change(const std::string& uri, const std::vector<TextChange>& changes,
                std::int64_t version, Encoding encoding);
    void close(const std::string& uri) { documents_.erase(uri); }

    // Null for a document that is not open.
    const OpenDocument* find(const std::string& uri) const;

  private:
    std::map<std::string, OpenDocument> documents_;
};

}  // namespace Sonalith::Lsp
