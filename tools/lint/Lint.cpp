#include "lint/Lint.h"

#include <algorithm>

#include "lint/LintChecks.h"
#include "source/Reading.h"
#include "source/ShownText.h"

namespace Sonalith::Tool {

std::vector<LintFinding> lintBytes(std::string_view bytes) {
    return *lintBytes(bytes, [] { return false; });
}

bool byDefault(const LintCodeInfo& code) {
    return !code.optIn;
}

std::optional<std::vector<LintFinding>> lintBytes(std::string_view bytes, const LintStop& stop) {
    return lintBytes(bytes, stop, byDefault);
}

std::optional<std::vector<LintFinding>> lintBytes(std::string_view bytes, const LintStop& stop,
                                                  const LintSelection& selected) {
    const std::optional<Reading> read = readWithPositions(bytes, stop);
    if (!read)
        return std::nullopt;
    const Reading& reading = *read;
    if (reading.failure) {
        std::string message = shown(reading.failure->message);
        if (!reading.failure->hint.empty())
            message += "; " + reading.failure->hint;
        std::vector<LintFinding> refused(1);
        refused[0].offset = reading.failure->at;
        refused[0].code = LintCode::kParseError;
        refused[0].message = std::move(message);
        return refused;
    }
    if (stop())
        return std::nullopt;
    const LintFacts facts(reading);
    std::vector<LintFinding> findings;
    for (const LintCodeInfo& row : lintCodes()) {
        if (!row.check || !selected(row))
            continue;
        if (stop())
            return std::nullopt;
        FindingSink sink(row.code, findings);
        row.check(facts, sink);
    }
    // In document order; at one byte, in the table's order.
    std::stable_sort(
        findings.begin(), findings.end(),
        [](const LintFinding& a, const LintFinding& b) { return a.offset < b.offset; });
    return findings;
}

}  // namespace Sonalith::Tool
