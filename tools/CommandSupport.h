// What the commands share: handles and texts of the exports released as a host
// releases them, the file read or the command ended with a line on stderr, and
// the host buffers of the header queries.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "Document.h"
#include "ExitStatus.h"
#include "Json.h"
#include "TuningSource.h"
#include "XmlElement.h"
#include "sonalith.h"

namespace Sonalith::Tool {

struct HandleCloser {
    void operator()(SonalithTuningFile* handle) const { CloseTuningFile(handle); }
};
using Handle = std::unique_ptr<SonalithTuningFile, HandleCloser>;

struct TextFreer {
    void operator()(char* text) const { FreeBuffer(text); }
};
using Text = std::unique_ptr<char, TextFreer>;

// The name in the failure of a write to stdout.
inline constexpr const char* kStdout = "<stdout>";

// Ends a command: its lines go to stderr (and, with --json, the same as a
// JSON object to stdout); the status is the exit status.
struct Failure {
    ExitStatus status;
    std::string file;
    std::optional<LineIndex::Position> position;
    std::string message;  // as shown: control bytes escaped
    std::string hint;     // empty, or a line under the message

    Failure(ExitStatus s, std::string f, std::string m)
        : status(s), file(std::move(f)), message(std::move(m)) {}

    // "FILE:LINE:COLUMN: MESSAGE", then "FILE:LINE:COLUMN: hint: HINT".
    std::string lines() const;
};

// {"file", "line", "column", "message", "hint"}, null where the lines leave
// a part out.
Json failureJson(const Failure& failure, JsonStrings& strings);

// The failure of a file that cannot be read or parsed, at the reader's place.
Failure readFailure(const std::string& name, const std::string& bytes, const ReadFailure& failure,
                    bool withHint);

// Why a file cannot be read, without the file's name in front.
std::string unreadableReason(const TuningSource& source, const UnreadableFile& error);

// The file's bytes; a file that cannot be read ends the command with status 2.
const std::string& bytesOrFail(TuningSource& source);

// The file's tree from the library's reader; a file that cannot be read or
// parsed ends the command with status 2 and, if reading began, the position.
// With withHint, a line with the hint for the common causes follows.
Document readOrFail(TuningSource& source, bool withHint = false);

void requireTuningRoot(const TuningSource& source, const Vesk::XmlElement& root);

// The path the exports read; the built-in example is copied to a temporary file.
const std::string& exportPathOf(TuningSource& source);

// A handle from OpenTuningFile; when it gives none, the reader says why.
Handle openHandle(TuningSource& source);

// Writes bytes to stdout and flushes; a failed write ends the command.
void writeResult(std::string_view bytes);

// A host buffer for a header query, sized for the value the tree holds; none
// when the tree has no such attribute, so the export has nothing to write.
class HostBuffer {
  public:
    HostBuffer(const Vesk::XmlElement* element, const char* name);
    char* data() { return bytes_ ? &(*bytes_)[0] : nullptr; }
    std::int32_t size() const { return bytes_ ? static_cast<std::int32_t>(bytes_->size()) : 0; }
    // What the export wrote, or none.
    std::optional<std::string> text() const;

  private:
    std::optional<std::string> bytes_;
};

// The header values as GetFormatVersion and GetBrandAndModel write them.
struct HeaderValues {
    std::optional<std::string> formatVersion, brand, model;
};
HeaderValues headerValues(TuningSource& source, const Vesk::XmlElement& root);

}  // namespace Sonalith::Tool
