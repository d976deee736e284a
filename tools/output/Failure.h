// How a command ends when it cannot do its work: the status, the file and
// place, and the message with an optional hint, printed as lines on stderr or
// as a JSON object.
#pragma once

#include <optional>
#include <string>

#include "output/ExitStatus.h"
#include "output/Json.h"
#include "source/Document.h"

namespace Sonalith::Tool {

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

// Puts "file", "line" and "column" into object; the two are null without a
// position.
void putPlace(Json& object, const std::string& file,
              const std::optional<LineIndex::Position>& position, JsonStrings& strings);

}  // namespace Sonalith::Tool
