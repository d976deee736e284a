#include "source/SkippedItems.h"

#include "ByteSet.h"

namespace Sonalith::Tool {

namespace {

bool startsAt(std::string_view bytes, std::size_t at, std::string_view text) {
    return bytes.substr(at, text.size()) == text;
}

std::optional<std::size_t> endOf(std::string_view bytes, std::size_t from,
                                 std::string_view terminator) {
    const std::size_t found = bytes.find(terminator, from);
    if (found == std::string_view::npos)
        return std::nullopt;
    return found + terminator.size() - 1;
}

}  // namespace

ItemKind itemKind(std::string_view bytes, const SkippedItem& item) {
    if (startsAt(bytes, item.lt, "<?"))
        return ItemKind::kInstruction;
    if (startsAt(bytes, item.lt, "<!--"))
        return ItemKind::kComment;
    if (startsAt(bytes, item.lt, "<![CDATA["))
        return ItemKind::kCdata;
    return ItemKind::kDeclaration;
}

const char* itemKindName(ItemKind kind) {
    switch (kind) {
        case ItemKind::kComment:
            return "comment";
        case ItemKind::kCdata:
            return "CDATA section";
        case ItemKind::kDeclaration:
            return "declaration";
        case ItemKind::kInstruction:
            return "processing instruction";
    }
    return "item";
}

std::optional<std::size_t> ownEnd(std::string_view bytes, const SkippedItem& item) {
    switch (itemKind(bytes, item)) {
        case ItemKind::kInstruction:
            return item.gt;
        case ItemKind::kComment:
            return endOf(bytes, item.lt + 4, "-->");
        case ItemKind::kCdata:
            return endOf(bytes, item.lt + 9, "]]>");
        case ItemKind::kDeclaration:
            break;
    }
    // A declaration such as <!DOCTYPE d [ <!ENTITY e "x"> ]> ends after its
    // internal subset; one without a subset at its first '>'.
    const std::size_t subset = bytes.substr(0, item.gt).find('[', item.lt);
    if (subset == std::string_view::npos)
        return item.gt;
    for (std::size_t close = bytes.find(']', subset); close != std::string_view::npos;
         close = bytes.find(']', close + 1)) {
        std::size_t after = close + 1;
        while (after < bytes.size() && Vesk::Bytes::kSpace.contains(bytes[after]))
            ++after;
        if (after < bytes.size() && bytes[after] == '>')
            return after;
    }
    return std::nullopt;
}

bool endsEarly(std::string_view bytes, const SkippedItem& item) {
    const std::optional<std::size_t> end = ownEnd(bytes, item);
    return !end || *end != item.gt;
}

}  // namespace Sonalith::Tool
