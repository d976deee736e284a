#include "Commands.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "Console.h"
#include "Document.h"
#include "ExitStatus.h"
#include "Inventory.h"
#include "Messages.h"
#include "TuningDiagnosis.h"
#include "TuningSource.h"
#include "sonalith.h"

namespace Sonalith::Tool {

namespace {

struct HandleCloser {
    void operator()(SonalithTuningFile* handle) const { CloseTuningFile(handle); }
};
using Handle = std::unique_ptr<SonalithTuningFile, HandleCloser>;

struct TextFreer {
    void operator()(char* text) const { FreeBuffer(text); }
};
using Text = std::unique_ptr<char, TextFreer>;

// Ends a command: the line goes to stderr, the status is the exit status.
struct Failure {
    ExitStatus status;
    std::string line;
};

// The file's tree from the library's reader; a file that cannot be read or
// parsed ends the command with status 2 and, if reading began, the position.
Document readOrFail(TuningSource& source) {
    const std::string* bytes = nullptr;
    try {
        bytes = &source.bytes();
    } catch (const UnreadableFile& e) {
        throw Failure{kBadFile, e.what()};
    }
    Document document = readDocument(*bytes);
    if (document.failure) {
        const ReadFailure& failure = *document.failure;
        const std::string where =
            failure.at ? source.name() + ":" + positionOf(*bytes, *failure.at) : source.name();
        throw Failure{kBadFile, where + ": " + shown(failure.message)};
    }
    return document;
}

void requireTuningRoot(const TuningSource& source, const Vesk::XmlElement& root) {
    if (!isTuningRoot(root)) {
        throw Failure{kNoText, source.name() + ": the root element is " + quoted(root.name()) +
                                   ", not \"device_data\""};
    }
}

const std::string& exportPathOf(TuningSource& source) {
    try {
        return source.exportPath();
    } catch (const UnreadableFile& e) {
        throw Failure{kBadFile, e.what()};
    }
}

// A handle from OpenTuningFile; when it gives none, the reader says why.
Handle openHandle(TuningSource& source) {
    Handle handle(OpenTuningFile(exportPathOf(source).c_str()));
    if (!handle) {
        readOrFail(source);
        throw Failure{kBadFile, source.name() + ": cannot be opened"};
    }
    return handle;
}

void writeResult(std::string_view bytes) {
    if (!writeOut(bytes) || std::fflush(stdout) != 0)
        throw Failure{kBadFile, "<stdout>: cannot write the result"};
}

void runSettings(TuningSource& source) {
    const Handle handle = openHandle(source);
    const Text text(ParseSettings(handle.get()));
    if (!text) {
        const Document document = readOrFail(source);
        requireTuningRoot(source, *document.root);
        throw Failure{kNoText, source.name() + ": no settings text came back"};
    }
    writeResult(text.get());
}

void runTuning(TuningSource& source, const TuningQuery& q) {
    const Handle handle = openHandle(source);
    const Text text(ParseTuningData(handle.get(), q.endpointType.c_str(), q.operatingMode.c_str(),
                                    q.brand.c_str(), q.model.c_str(), q.profileType.c_str()));
    if (!text) {
        const Document document = readOrFail(source);
        requireTuningRoot(source, *document.root);
        std::string why = whyNoTuning(*document.root, q);
        if (why.empty())
            why = "no tuning text came back";
        throw Failure{kNoText, source.name() + ": " + why};
    }
    writeResult(text.get());
}

// A host buffer for a header query, sized for the value the tree holds; none
// when the tree has no such attribute, so the export has nothing to write.
class HostBuffer {
  public:
    HostBuffer(const Vesk::XmlElement* element, const char* name) {
        const Vesk::XmlAttribute* value = element ? element->findAttribute(name) : nullptr;
        if (value && value->value().size() < INT32_MAX)
            bytes_.emplace(value->value().size() + 1, '\0');
    }
    char* data() { return bytes_ ? &(*bytes_)[0] : nullptr; }
    std::int32_t size() const { return bytes_ ? static_cast<std::int32_t>(bytes_->size()) : 0; }
    // What the export wrote, or none.
    std::optional<std::string> text() const {
        if (!bytes_)
            return std::nullopt;
        return std::string(bytes_->c_str());
    }

  private:
    std::optional<std::string> bytes_;
};

std::string infoLine(const char* label, const std::optional<std::string>& value) {
    std::string line(label);
    line.append(16 - line.size(), ' ');
    return line + (value ? shown(*value) : std::string("(none)")) + "\n";
}

void runInfo(TuningSource& source) {
    const Document document = readOrFail(source);
    const Vesk::XmlElement& root = *document.root;
    requireTuningRoot(source, root);

    // The header values come from the exports, as a host receives them; the
    // tree only tells whether they are there and how long they are.
    const std::string& path = exportPathOf(source);
    const Vesk::XmlElement* firstEndpoint = root.findChild("endpoint");
    HostBuffer version(root.findChild("xml_version"), "value");
    HostBuffer brand(firstEndpoint, "brand");
    HostBuffer model(firstEndpoint, "model");
    GetFormatVersion(path.c_str(), version.data(), version.size());
    GetBrandAndModel(path.c_str(), brand.data(), brand.size(), model.data(), model.size());

    const Inventory inventory = takeInventory(root);
    std::string text = infoLine("format version", version.text());
    text += infoLine("brand", brand.text());
    text += infoLine("model", model.text());
    text += infoLine("frequency", inventory.frequency);
    text += infoLine("constants", std::to_string(inventory.constantCount));
    text += infoLine("settings", std::to_string(inventory.settingCount));
    text += infoLine("endpoints", std::to_string(inventory.endpoints.size()));
    if (!inventory.endpoints.empty())
        text += "\n" + endpointTable(inventory.endpoints);
    writeResult(text);
}

void runCheck(TuningSource& source) {
    const Document document = readOrFail(source);
    requireTuningRoot(source, *document.root);
    writeResult("ok\n");
}

}  // namespace

int runCommand(const Invocation& invocation) {
    try {
        TuningSource source(invocation.file);
        switch (invocation.command) {
            case Command::kHelp:
                writeResult(helpText());
                break;
            case Command::kVersion:
                writeResult("sonalith " SONALITH_VERSION_STRING "\n");
                break;
            case Command::kInfo:
                runInfo(source);
                break;
            case Command::kSettings:
                runSettings(source);
                break;
            case Command::kTuning:
                runTuning(source, invocation.query);
                break;
            case Command::kCheck:
                runCheck(source);
                break;
        }
        return kSuccess;
    } catch (const Failure& failure) {
        writeError(failure.line);
        return failure.status;
    }
}

}  // namespace Sonalith::Tool
