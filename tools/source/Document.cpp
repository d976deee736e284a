#include "source/Document.h"

#include <algorithm>
#include <new>

#include "Parser.h"
#include "Selection.h"
#include "source/Reading.h"

namespace Sonalith::Tool {

Document readDocument(const std::string& bytes) {
    Document document;
    try {
        Vesk::Parser parser(bytes.data(), bytes.size());
        document.root = Vesk::XmlElement::read(parser);
        return document;
    } catch (const std::exception&) {
    }
    // The reading again, watched this time, for the whole message and its place.
    Reading reading = readWithPositions(bytes);
    document.failure = std::move(reading.failure);
    if (!document.failure)
        document.failure = ReadFailure{"out of memory", std::nullopt, std::string()};
    return document;
}

LineIndex::LineIndex(std::string_view bytes) : bytes_(bytes), lineStarts_{0} {
    bool plain = true;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (static_cast<unsigned char>(c) >= 0x80) {
            plain = false;
        } else if (c == '\r' || c == '\n') {
            // CR LF ends one line, at its LF.
            if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
                ++i;
            lineStarts_.push_back(i + 1);
            plain_.push_back(plain);
            plain = true;
        }
    }
    plain_.push_back(plain);
}

LineIndex::Position LineIndex::at(std::size_t offset) const {
    offset = std::min(offset, bytes_.size());
    const auto next = std::upper_bound(lineStarts_.begin(), lineStarts_.end(), offset);
    const std::size_t line = static_cast<std::size_t>(next - lineStarts_.begin());
    std::size_t start = lineStarts_[line - 1];
    if (line == 1 && bytes_.substr(0, 3) == "\xEF\xBB\xBF" && offset >= 3)
        start = 3;
    const std::size_t column = offset - start + 1;
    if (plain_[line - 1])
        return {line, column, column};
    std::size_t character = 1;
    for (std::size_t i = start; i < offset; ++i) {
        // A continuation byte belongs to the character before it.
        character += (static_cast<unsigned char>(bytes_[i]) & 0xC0) != 0x80;
    }
    return {line, column, character};
}

std::string LineIndex::text(std::size_t offset) const {
    const Position p = at(offset);
    return std::to_string(p.line) + ":" + std::to_string(p.column);
}

std::string positionOf(const std::string& bytes, std::size_t offset) {
    return LineIndex(bytes).text(offset);
}

bool isTuningRoot(const Vesk::XmlElement& root) {
    return isDeviceData(root);
}

}  // namespace Sonalith::Tool
