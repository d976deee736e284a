// The items the reader skips where an element may start, as an author reads
// them: what kind each is, and where it ends by XML's own rules, which is not
// always where the reader ended it (at its first '>').
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "source/Reading.h"

namespace Sonalith::Tool {

enum class ItemKind { kComment, kCdata, kDeclaration, kInstruction };

ItemKind itemKind(std::string_view bytes, const SkippedItem& item);

// "comment", "CDATA section", "declaration", "processing instruction".
const char* itemKindName(ItemKind kind);

// The offset of the '>' that ends the item by XML's rules ("-->", "]]>", the
// "]>" after a declaration's internal subset), none when the bytes hold no such
// end. A processing instruction ends where the reader ends it.
std::optional<std::size_t> ownEnd(std::string_view bytes, const SkippedItem& item);

// The reader ended the item before its own end (or it has none).
bool endsEarly(std::string_view bytes, const SkippedItem& item);

}  // namespace Sonalith::Tool
