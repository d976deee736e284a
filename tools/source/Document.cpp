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

LineIndex::LineIndex(std::string_view bytes) : size_(bytes.size()), lineStarts_{0} {
    for (std::size_t i = bytes.find_first_of("\r\n"); i != std::string_view::npos;
         i = bytes.find_first_of("\r\n", i + 1)) {
        // CR LF ends one line, at its LF.
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
            ++i;
        lineStarts_.push_back(i + 1);
    }
}

LineIndex::Position LineIndex::at(std::size_t offset) const {
    offset = std::min(offset, size_);
    const auto next = std::upper_bound(lineStarts_.begin(), lineStarts_.end(), offset);
    const std::size_t line = static_cast<std::size_t>(next - lineStarts_.begin());
    return {line, offset - lineStarts_[line - 1] + 1};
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
