// lint's findings as records, and the report of a run over many files: the
// text lines that compilers and editors read, the JSON document with the
// same fields, and the summary. The CI formats are in CiFormats.h.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "lint/Lint.h"
#include "lint/LintCodes.h"
#include "output/Failure.h"
#include "output/Json.h"
#include "source/Document.h"

namespace Sonalith::Tool {

// A suppression comment that covers a finding.
struct FindingSuppression {
    LineIndex::Position position;  // the comment's '<'
    bool wholeFile;
    std::string reason;
};

struct Finding {
    std::string file;
    std::optional<LineIndex::Position> position;  // none: the file as a whole
    Severity severity = Severity::kError;
    std::optional<LintCode> code;  // none: the file cannot be read
    std::string message;
    // The bytes the finding is about, when the check says (else the token at
    // position), and their end.
    std::optional<std::size_t> offset;
    std::size_t length = 0;
    std::optional<LineIndex::Position> end;
    std::vector<LintFix> fixes;
    std::optional<FindingSuppression> suppression;  // set: suppressed, not reported
};

struct LintedFile {
    std::string file;      // as named in messages
    bool skipped = false;  // found in a folder (or --skip-non-tuning), root not device_data
    bool unreadable = false;
    std::vector<Finding> findings;    // reported, in document order
    std::vector<Finding> suppressed;  // covered by suppression comments
    std::size_t fixed = 0;            // --fix: findings whose fix was written
    bool failed = false;              // a finding reaches --fail-on
};

struct LintSummary {
    std::size_t files = 0, errors = 0, warnings = 0, notes = 0;
    std::size_t fixable = 0, fixed = 0, skipped = 0, suppressed = 0;
};

struct LintReport {
    std::vector<LintedFile> files;  // in the order they are reported
    LintSummary summary;
    bool quiet = false;  // no summary line
    bool fixing = false;
    std::string version;  // the tool's, for SARIF
};

// An error about a file as a whole: it cannot be read, or linted.
Finding fileFinding(const std::string& file, std::string message);

// Counts what the files hold.
LintSummary summarize(const std::vector<LintedFile>& files);

// "FILE:LINE:COLUMN: SEVERITY: MESSAGE [CODE]", or "FILE: SEVERITY: MESSAGE"
// for a finding without a position or code.
std::string findingLine(const Finding& finding);

// {"file", "line", "column", "severity", "code", "message"}; line, column
// and code are null where the text line leaves them out.
Json findingJson(const Finding& finding, JsonStrings& strings);

// "12 files linted: 3 errors, 8 warnings, 1 note; 2 fixable with --fix; ..."
std::string summaryLine(const LintSummary& summary, bool fixing);

// lint's output: one findingLine per finding, each ended by a line break,
// then the summary line unless quiet.
std::string lintText(const LintReport& report);
// {"findings": [findingJson...], "summary": {...}}.
Json lintJson(const LintReport& report, JsonStrings& strings);

}  // namespace Sonalith::Tool
