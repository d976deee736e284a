/*
 * Converts between byte offsets in a text and line and character positions. The constructor scans
 * the text once and records where each line starts; offsetOf indexes that table by line, and
 * positionOf searches it by offset. Both then walk only the one line, a character at a time, when
 * units have to be counted.
 */
#include "lsp/TextPositions.h"

#include <algorithm>

namespace Sonalith::Lsp {

namespace {

// The bytes of the UTF-8 sequence that begins with lead; a byte that begins
// none (a stray continuation byte, an invalid lead) stands alone.
std::size_t sequenceLength(unsigned char lead) {
    if (lead < 0xC0)
        return 1;
    if (lead < 0xE0)
        return 2;
    if (lead < 0xF0)
        return 3;
    return lead < 0xF8 ? 4 : 1;
}

// UTF-16 code units of that sequence: two for a character beyond U+FFFF.
std::size_t unitsOf(std::size_t length) {
    return length == 4 ? 2 : 1;
}

}  // namespace

// The table begins with 0, so an empty text has one line, and a break at the very end opens a
// last, empty line.
TextPositions::TextPositions(std::string_view text) : text_(text), starts_{0} {
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n') {
            starts_.push_back(i + 1);
        } else if (text[i] == '\r') {
            // CR LF counts as one break: "a\r\nb" gives the starts 0 and 3.
            if (i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            starts_.push_back(i + 1);
        }
    }
}

// The index must be below the number of starts; both callers make sure of that first.
std::string_view TextPositions::line(std::size_t index) const {
    const std::size_t begin = starts_[index];
    std::size_t end = index + 1 < starts_.size() ? starts_[index + 1] : text_.size();
    while (end > begin && (text_[end - 1] == '\n' || text_[end - 1] == '\r'))
        --end;
    return text_.substr(begin, end - begin);
}

std::size_t TextPositions::offsetOf(const Position& position, Encoding encoding) const {
    if (position.line >= starts_.size())
        return text_.size();
    const std::string_view bytes = line(position.line);
    const std::size_t begin = starts_[position.line];
    if (encoding == Encoding::kUtf8)
        return begin + std::min(position.character, bytes.size());
    std::size_t units = 0;
    std::size_t i = 0;
    // A character is taken whole, so position 1 inside a four-byte character, which counts two
    // units, gives the offset after it.
    while (i < bytes.size() && units < position.character) {
        // A sequence cut off by the end of the line is shortened, so i cannot run past the line.
        const std::size_t length =
            std::min(sequenceLength(static_cast<unsigned char>(bytes[i])), bytes.size() - i);
        units += unitsOf(length);
        i += length;
    }
    return begin + i;
}

Position TextPositions::positionOf(std::size_t offset, Encoding encoding) const {
    offset = std::min(offset, text_.size());
    const auto next = std::upper_bound(starts_.begin(), starts_.end(), offset);
    const std::size_t index = static_cast<std::size_t>(next - starts_.begin()) - 1;
    const std::string_view bytes = line(index);
    // An offset within the line break counts as the end of the line's text.
    const std::size_t column = std::min(offset - starts_[index], bytes.size());
    std::size_t units = 0;
    std::size_t i = 0;
    while (i < column) {
        const std::size_t length =
            std::min(sequenceLength(static_cast<unsigned char>(bytes[i])), bytes.size() - i);
        if (i + length > column)
            break;  // offset inside a character: its first byte's position
        units += unitsOf(length);
        i += length;
    }
    return {index, encoding == Encoding::kUtf8 ? i : units};
}

}  // namespace Sonalith::Lsp
