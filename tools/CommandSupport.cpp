#include "CommandSupport.h"

#include <cstdio>

#include "Console.h"
#include "Findings.h"
#include "Messages.h"

namespace Sonalith::Tool {

std::string unreadableReason(const TuningSource& source, const UnreadableFile& error) {
    const std::string line = error.what();
    const std::string prefix = source.name() + ": ";
    return line.compare(0, prefix.size(), prefix) == 0 ? line.substr(prefix.size()) : line;
}

std::string Failure::lines() const {
    std::string where = file;
    if (position)
        where += ":" + std::to_string(position->line) + ":" + std::to_string(position->column);
    std::string text = where + ": " + message;
    if (!hint.empty())
        text += "\n" + where + ": hint: " + hint;
    return text;
}

Json failureJson(const Failure& failure, JsonStrings& strings) {
    Json object;
    putPlace(object, failure.file, failure.position, strings);
    object["message"] = strings(failure.message);
    object["hint"] = failure.hint.empty() ? Json() : strings(failure.hint);
    return object;
}

Failure readFailure(const std::string& name, const std::string& bytes, const ReadFailure& failure,
                    bool withHint) {
    Failure result(kBadFile, name, shown(failure.message));
    if (failure.at)
        result.position = LineIndex(bytes).at(*failure.at);
    if (withHint)
        result.hint = failure.hint;
    return result;
}

const std::string& bytesOrFail(TuningSource& source) {
    try {
        return source.bytes();
    } catch (const UnreadableFile& e) {
        throw Failure(kBadFile, source.name(), unreadableReason(source, e));
    }
}

Document readOrFail(TuningSource& source, bool withHint) {
    const std::string& bytes = bytesOrFail(source);
    Document document = readDocument(bytes);
    if (document.failure)
        throw readFailure(source.name(), bytes, *document.failure, withHint);
    return document;
}

void requireTuningRoot(const TuningSource& source, const Vesk::XmlElement& root) {
    if (!isTuningRoot(root)) {
        throw Failure(kNoText, source.name(),
                      "the root element is " + quoted(root.name()) + ", not \"device_data\"");
    }
}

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
        readOrFail(source);
        throw Failure(kBadFile, source.name(), "cannot be opened");
    }
    return handle;
}

void writeResult(std::string_view bytes) {
    if (!writeOut(bytes) || std::fflush(stdout) != 0)
        throw Failure(kBadFile, kStdout, "cannot write the result");
}

HostBuffer::HostBuffer(const Vesk::XmlElement* element, const char* name) {
    const Vesk::XmlAttribute* value = element ? element->findAttribute(name) : nullptr;
    if (value && value->value().size() < INT32_MAX)
        bytes_.emplace(value->value().size() + 1, '\0');
}

std::optional<std::string> HostBuffer::text() const {
    if (!bytes_)
        return std::nullopt;
    return std::string(bytes_->c_str());
}

HeaderValues headerValues(TuningSource& source, const Vesk::XmlElement& root) {
    // The values come from the exports, as a host receives them; the tree only
    // tells whether they are there and how long they are.
    const std::string& path = exportPathOf(source);
    const Vesk::XmlElement* firstEndpoint = root.findChild("endpoint");
    HostBuffer version(root.findChild("xml_version"), "value");
    HostBuffer brand(firstEndpoint, "brand");
    HostBuffer model(firstEndpoint, "model");
    GetFormatVersion(path.c_str(), version.data(), version.size());
    GetBrandAndModel(path.c_str(), brand.data(), brand.size(), model.data(), model.size());
    return {version.text(), brand.text(), model.text()};
}

}  // namespace Sonalith::Tool
