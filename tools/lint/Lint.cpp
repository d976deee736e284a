#include "lint/Lint.h"

#include <algorithm>

#include "lint/LintChecks.h"
#include "source/Reading.h"
#include "source/ShownText.h"

namespace Sonalith::Tool {

std::vector<LintFinding> lintBytes(std::string_view bytes) {
    return *lintBytes(bytes, [] { return false; });
}

std::optional<std::vector<LintFinding>> lintBytes(std::string_view bytes, const LintStop& stop) {
    const std::optional<Reading> read = readWithPositions(bytes, stop);
    if (!read)
        return std::nullopt;
    return lintReading(*read, stop);
}

std::optional<std::vector<LintFinding>> lintReading(const Reading& reading, const LintStop& stop) {
    if (reading.failure) {
        std::string message = shown(reading.failure->message);
        if (!reading.failure->hint.empty())
            message += "; " + reading.failure->hint;
        std::vector<LintFinding> refused(1);
        refused[0].offset = reading.failure->at;
        refused[0].code = LintCode::kParseError;
        refused[0].message = std::move(message);
        if (reading.failure->at)
            refused[0].length = reading.constructEnd(*reading.failure->at) - *reading.failure->at;
        return refused;
    }
    if (stop())
        return std::nullopt;
    const LintFacts facts(reading);
    std::vector<LintFinding> findings;
    for (const LintCodeInfo& row : lintCodes()) {
        if (!row.check)
            continue;
        if (stop())
            return std::nullopt;
        FindingSink sink(row.code, findings);
        row.check(facts, sink);
    }
    for (LintFinding& finding : findings) {
        if (finding.length == 0 && finding.offset)
            finding.length = reading.constructEnd(*finding.offset) - *finding.offset;
    }
    // In document order; at one byte, in the table's order.
    std::stable_sort(
        findings.begin(), findings.end(),
        [](const LintFinding& a, const LintFinding& b) { return a.offset < b.offset; });
    return findings;
}

}  // namespace Sonalith::Tool
