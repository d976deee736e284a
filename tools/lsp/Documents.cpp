/*
 * Holds the open documents and applies the editor's changes to them. A change edits a copy and
 * then stores it as a new shared string, so work that still holds the earlier pointer keeps
 * reading an unchanged text.
 */
#include "lsp/Documents.h"

#include <algorithm>

namespace Sonalith::Lsp {

void Documents::open(const std::string& uri, std::string text, std::int64_t version) {
    documents_[uri] = {std::make_shared<const std::string>(std::move(text)), version};
}

bool Documents::change(const std::string& uri, const std::vector<TextChange>& changes,
                       std::int64_t version, Encoding encoding) {
    const auto found = documents_.find(uri);
    if (found == documents_.end())
        return false;
    std::string text = *found->second.text;
    for (const TextChange& change : changes) {
        if (!change.range) {
            text = change.text;
            continue;
        }
        // Built anew for each ranged change, because its positions count in the text the changes
        // before it have left.
        const Tool::LineIndex positions(text, encoding.loneCrEndsLine);
        std::size_t begin = positions.offsetOf(change.range->first, encoding.units);
        std::size_t end = positions.offsetOf(change.range->second, encoding.units);
        if (end < begin)
            std::swap(begin, end);
        text.replace(begin, end - begin, change.text);
    }
    found->second = {std::make_shared<const std::string>(std::move(text)), version};
    return true;
}

// The pointer leads into the map: close ends its life, and open or change overwrites what it
// points to.
const OpenDocument* Documents::find(const std::string& uri) const {
    const auto found = documents_.find(uri);
    return found == documents_.end() ? nullptr : &found->second;
}

}  // namespace Sonalith::Lsp
