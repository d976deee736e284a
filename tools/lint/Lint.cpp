#include "Lint.h"

#include <algorithm>

#include "LintChecks.h"
#include "Reading.h"
#include "ShownText.h"

namespace Sonalith::Tool {

std::vector<LintFinding> lintBytes(std::string_view bytes) {
    const Reading reading = readWithPositions(bytes);
    if (reading.failure) {
        std::string message = shown(reading.failure->message);
        if (!reading.failure->hint.empty())
            message += "; " + reading.failure->hint;
        return {{reading.failure->at, LintCode::kParseError, std::move(message)}};
    }
    LintFindings findings;
    checkReading(reading, findings);
    checkTuning(reading, findings);
    std::stable_sort(
        findings.list.begin(), findings.list.end(),
        [](const LintFinding& a, const LintFinding& b) { return a.offset < b.offset; });
    return std::move(findings.list);
}

}  // namespace Sonalith::Tool
