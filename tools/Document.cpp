#include "Document.h"

#include <algorithm>
#include <new>

#include "Parser.h"

namespace Sonalith::Tool {

Document readDocument(const std::string& bytes) {
    Document document;
    std::optional<Vesk::Parser> parser;
    try {
        parser.emplace(bytes.data(), bytes.size());
        document.root = Vesk::XmlElement::read(*parser);
    } catch (const Vesk::Parser::Exception& e) {
        document.failure = ReadFailure{e.what(), std::nullopt};
    } catch (const Vesk::XmlElement::Exception& e) {
        document.failure = ReadFailure{e.what(), std::nullopt};
    } catch (const std::bad_alloc&) {
        document.failure = ReadFailure{"out of memory", std::nullopt};
        return document;
    }
    // A parser that was made has a position; one refused by its constructor has none.
    if (document.failure && parser)
        document.failure->at = static_cast<std::size_t>(parser->current() - parser->begin());
    return document;
}

std::string positionOf(const std::string& bytes, std::size_t offset) {
    const auto end = bytes.begin() + static_cast<std::ptrdiff_t>(std::min(offset, bytes.size()));
    const std::size_t line = 1 + static_cast<std::size_t>(std::count(bytes.begin(), end, '\n'));
    const auto lineStart = std::find(std::make_reverse_iterator(end), bytes.rend(), '\n').base();
    const std::size_t column = 1 + static_cast<std::size_t>(end - lineStart);
    return std::to_string(line) + ":" + std::to_string(column);
}

bool isTuningRoot(const Vesk::XmlElement& root) {
    return root.name() == "device_data";
}

}  // namespace Sonalith::Tool
