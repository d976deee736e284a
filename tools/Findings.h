// lint's findings as records, and the two printers: the text line that
// compilers and editors read, and the JSON object with the same fields.
#pragma once

#include <optional>
#include <string>

#include "Document.h"
#include "Json.h"
#include "LintCodes.h"

namespace Sonalith::Tool {

struct Finding {
    std::string file;
    std::optional<LineIndex::Position> position;  // none: the file as a whole
    Severity severity;
    std::optional<LintCode> code;  // none: the file cannot be read
    std::string message;
};

// "FILE:LINE:COLUMN: SEVERITY: MESSAGE [CODE]", or "FILE: SEVERITY: MESSAGE"
// for a finding without a position or code.
std::string findingLine(const Finding& finding);

// Puts "file", "line" and "column" into object; the two are null without a
// position.
void putPlace(Json& object, const std::string& file,
              const std::optional<LineIndex::Position>& position, JsonStrings& strings);

// {"file", "line", "column", "severity", "code", "message"}; line, column
// and code are null where the text line leaves them out.
Json findingJson(const Finding& finding, JsonStrings& strings);

}  // namespace Sonalith::Tool
