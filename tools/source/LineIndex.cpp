#include "source/LineIndex.h"

#include <algorithm>
#include <cstring>

namespace Sonalith::Tool {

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

bool hasLoneCr(std::string_view text) {
    for (std::size_t cr = text.find('\r'); cr != std::string_view::npos;
         cr = text.find('\r', cr + 1)) {
        if (cr + 1 == text.size() || text[cr + 1] != '\n')
            return true;
    }
    return false;
}

LineIndex::LineIndex(std::string_view text, bool loneCrEndsLine)
    : text_(text), loneCrEndsLine_(loneCrEndsLine), starts_{0} {
    const char* const begin = text.data();
    const char* const end = begin + text.size();
    for (const char* p = begin; p != end; ++p) {
        // Most lines are long enough that a search for LF beats a loop over
        // every byte; a CR is looked for only between.
        const char* lf = static_cast<const char*>(std::memchr(p, '\n', end - p));
        const char* stop = lf ? lf : end;
        const char* cr =
            loneCrEndsLine ? static_cast<const char*>(std::memchr(p, '\r', stop - p)) : nullptr;
        while (cr) {
            // CR LF ends one line, at its LF.
            if (cr + 1 == lf)
                break;
            starts_.push_back(static_cast<std::size_t>(cr + 1 - begin));
            cr = static_cast<const char*>(std::memchr(cr + 1, '\r', stop - cr - 1));
        }
        if (!lf)
            break;
        starts_.push_back(static_cast<std::size_t>(lf + 1 - begin));
        p = lf;
    }
}

std::size_t LineIndex::lineOf(std::size_t offset) const {
    const auto next = std::upper_bound(starts_.begin(), starts_.end(), offset);
    return static_cast<std::size_t>(next - starts_.begin()) - 1;
}

LineIndex::Position LineIndex::at(std::size_t offset) const {
    offset = std::min(offset, text_.size());
    const std::size_t index = lineOf(offset);
    return {index + 1, offset - starts_[index] + 1};
}

std::string LineIndex::text(std::size_t offset) const {
    const Position p = at(offset);
    return std::to_string(p.line) + ":" + std::to_string(p.column);
}

std::string_view LineIndex::line(std::size_t index) const {
    const std::size_t begin = starts_[index];
    std::size_t end = index + 1 < starts_.size() ? starts_[index + 1] : text_.size();
    // Without its line break: LF, CR LF, or a CR that ends it alone.
    if (end > begin && text_[end - 1] == '\n') {
        --end;
        if (end > begin && text_[end - 1] == '\r')
            --end;
    } else if (loneCrEndsLine_ && end > begin && text_[end - 1] == '\r') {
        --end;
    }
    return text_.substr(begin, end - begin);
}

std::size_t LineIndex::offsetOf(const EditorPosition& position, Encoding encoding) const {
    if (position.line >= starts_.size())
        return text_.size();
    const std::string_view bytes = line(position.line);
    const std::size_t begin = starts_[position.line];
    if (encoding == Encoding::kUtf8)
        return begin + std::min(position.character, bytes.size());
    std::size_t units = 0;
    std::size_t i = 0;
    while (i < bytes.size() && units < position.character) {
        const std::size_t length =
            std::min(sequenceLength(static_cast<unsigned char>(bytes[i])), bytes.size() - i);
        units += unitsOf(length);
        i += length;
    }
    return begin + i;
}

EditorPosition LineIndex::positionOf(std::size_t offset, Encoding encoding) const {
    offset = std::min(offset, text_.size());
    const std::size_t index = lineOf(offset);
    const std::string_view bytes = line(index);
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

}  // namespace Sonalith::Tool
