/*
 * Calls the library's exports on the path a TuningSource provides, and turns what goes wrong into
 * Failure.
 */
#include "commands/HostCalls.h"

#include "HeaderQueries.h"
#include "commands/FileFailures.h"

namespace Sonalith::Tool {

const std::string& exportPathOf(TuningSource& source) {
    try {
        return source.exportPath();
    } catch (const UnreadableFile& e) {
        throw Failure(kBadFile, source.name(), unreadableReason(source, e));
    }
}

Handle openHandle(TuningSource& source) {
    Handle handle(OpenTuningFile(exportPathOf(source).c_str()));
    if (!handle) {
        // Reads the file again for the reason: this throws if it cannot be read or parsed. The
        // general failure below is left for a file that parses but gives no handle.
        readOrFail(source);
        throw Failure(kBadFile, source.name(), "cannot be opened");
    }
    return handle;
}

HostBuffer::HostBuffer(const Vesk::XmlAttribute* value) {
    // One byte more for the final NUL: a value of 5 bytes gets 6. The limit keeps that sum within
    // the int32 size() returns.
    if (value && value->value().size() < INT32_MAX)
        bytes_.emplace(value->value().size() + 1, '\0');
}

std::optional<std::string> HostBuffer::text() const {
    if (!bytes_)
        return std::nullopt;
    // Stops at the first NUL; an untouched buffer gives an empty text, not none.
    return std::string(bytes_->c_str());
}

HeaderValues headerValues(TuningSource& source, const Vesk::XmlElement& root) {
    // The values come from the exports, as a host receives them; the tree only
    // tells whether they are there and how long they are.
    const std::string& path = exportPathOf(source);
    HostBuffer version(headerAttribute(root, HeaderValue::kFormatVersion));
    HostBuffer brand(headerAttribute(root, HeaderValue::kBrand));
    HostBuffer model(headerAttribute(root, HeaderValue::kModel));
    // An absent attribute passes a null buffer of size 0.
    GetFormatVersion(path.c_str(), version.data(), version.size());
    GetBrandAndModel(path.c_str(), brand.data(), brand.size(), model.data(), model.size());
    return {version.text(), brand.text(), model.text()};
}

}  // namespace Sonalith::Tool
