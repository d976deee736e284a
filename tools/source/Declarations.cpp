/*
 * Looks through the items the reader passed over for two things: the encoding named in the XML
 * declaration, and the general entities of a DOCTYPE. Both searches take an item's place from the
 * reading and then scan the raw bytes, so the offsets they return count from the start of the
 * file. Input that does not have the expected form gives no result rather than an error.
 */
#include "source/Declarations.h"

#include "ByteSet.h"
#include "source/SkippedItems.h"

namespace Sonalith::Tool {

namespace {

bool isSpace(char c) {
    return Vesk::Bytes::kSpace.contains(c);
}

// The result is not below end when only white space is left, so callers compare it with end before
// they read the byte there.
std::size_t skipSpace(std::string_view bytes, std::size_t at, std::size_t end) {
    while (at < end && isSpace(bytes[at]))
        ++at;
    return at;
}

}  // namespace

std::optional<EncodingDeclaration> encodingDeclaration(const Reading& reading) {
    const std::string_view bytes = reading.bytes;
    if (reading.items.empty())
        return std::nullopt;
    const SkippedItem& first = reading.items.front();
    // The XML declaration comes first, after a byte-order mark at most.
    const std::size_t start = bytes.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;
    if (first.lt != start || bytes.substr(first.lt, 5) != "<?xml" || first.lt + 5 >= bytes.size() ||
        !isSpace(bytes[first.lt + 5]))
        return std::nullopt;
    // Cut off at the item's '>' but begun at byte 0, so an offset found in it is also an offset in
    // bytes. Without a byte-order mark, version="1.0" and then encoding="UTF-8" give attribute 20
    // and value 30.
    const std::string_view declaration = bytes.substr(0, first.gt);
    const std::size_t name = declaration.find("encoding", first.lt);
    if (name == std::string_view::npos)
        return std::nullopt;
    std::size_t at = skipSpace(bytes, name + 8, first.gt);
    if (at >= first.gt || bytes[at] != '=')
        return std::nullopt;
    at = skipSpace(bytes, at + 1, first.gt);
    if (at >= first.gt || (bytes[at] != '"' && bytes[at] != '\''))
        return std::nullopt;
    const std::size_t close = declaration.find(bytes[at], at + 1);
    if (close == std::string_view::npos)
        return std::nullopt;
    return EncodingDeclaration{std::string(bytes.substr(at + 1, close - at - 1)), name, at + 1};
}

bool isUtf8Name(std::string_view encoding) {
    std::string lower;
    // Without '-' and '_' and with ASCII letters lowered, UTF-8, utf_8 and Utf8 all become utf8.
    for (const char c : encoding) {
        if (c != '-' && c != '_')
            lower += c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
    }
    return lower == "utf8";
}

std::vector<DeclaredEntity> declaredEntities(const Reading& reading) {
    const std::string_view bytes = reading.bytes;
    std::vector<DeclaredEntity> entities;
    for (const SkippedItem& item : reading.items) {
        if (itemKind(bytes, item) != ItemKind::kDeclaration ||
            bytes.substr(item.lt, 9) != "<!DOCTYPE")
            continue;
        // item.gt can be a '>' inside the subset, so the search runs to the DOCTYPE's own end, or
        // to the end of the file when it has none.
        const std::size_t end = ownEnd(bytes, item).value_or(bytes.size());
        for (std::size_t at = bytes.find("<!ENTITY", item.lt); at < end;
             at = bytes.find("<!ENTITY", at + 1)) {
            std::size_t i = skipSpace(bytes, at + 8, end);
            if (i < end && bytes[i] == '%')
                continue;  // a parameter entity, used in the subset only
            const std::size_t nameStart = i;
            while (i < end && !isSpace(bytes[i]) && bytes[i] != '"' && bytes[i] != '\'')
                ++i;
            const std::size_t nameEnd = i;
            i = skipSpace(bytes, i, end);
            // An external entity has a keyword such as SYSTEM here instead of a quote, and is
            // passed over.
            if (nameEnd == nameStart || i >= end || (bytes[i] != '"' && bytes[i] != '\''))
                continue;
            const std::size_t close = bytes.find(bytes[i], i + 1);
            // This covers npos too, the largest value there is.
            if (close >= end)
                continue;
            entities.push_back({std::string(bytes.substr(nameStart, nameEnd - nameStart)),
                                std::string(bytes.substr(i + 1, close - i - 1)), at});
        }
    }
    return entities;
}

}  // namespace Sonalith::Tool
