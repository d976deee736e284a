/*
 * Reads a file's bytes into a tree in one plain pass, and only when that throws reads them a
 * second time with positions to fill in the failure.
 */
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
    // The second reading may succeed where the first threw, for want of memory say; a failure is
    // set all the same, because root is still null.
    if (!document.failure)
        document.failure = ReadFailure{"out of memory", std::nullopt, std::string()};
    return document;
}

// Each call indexes the whole text, so a caller with many offsets does better with one LineIndex
// of its own.
std::string positionOf(const std::string& bytes, std::size_t offset) {
    return LineIndex(bytes).text(offset);
}

bool isTuningRoot(const Vesk::XmlElement& root) {
    return isDeviceData(root);
}

}  // namespace Sonalith::Tool
