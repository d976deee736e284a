// lint's findings as records, and the two printers: the text lines that
// compilers and editors read, and the JSON document with the same fields.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "lint/LintCodes.h"
#include "output/Failure.h"
#include "output/Json.h"
#include "source/Document.h"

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

// {"file", "line", "column", "severity", "code", "message"}; line, column
// and code are null where the text line leaves them out.
Json findingJson(const Finding& finding, JsonStrings& strings);

// lint's output: one findingLine per finding, each ended by a line break.
std::string lintText(const std::vector<Finding>& findings);
// {"findings": [findingJson...]}.
Json lintJson(const std::vector<Finding>& findings, JsonStrings& strings);

}  // namespace Sonalith::Tool
