#include "lint/Lint.h"

#include <algorithm>
#include <new>

#include "lint/LintChecks.h"
#include "lint/Suppressions.h"
#include "source/ParseHint.h"
#include "source/Reading.h"
#include "source/ShownText.h"
#include "source/TagName.h"

namespace Sonalith::Tool {

namespace {

bool byDefault(LintCode code) {
    return !codeInfo(code).optIn;
}

void inDocumentOrder(std::vector<LintFinding>& findings) {
    // At one byte, in the table's order.
    std::stable_sort(findings.begin(), findings.end(),
                     [](const LintFinding& a, const LintFinding& b) {
                         if (a.offset != b.offset)
                             return a.offset < b.offset;
                         return a.code < b.code;
                     });
}

LintFinding refusal(const Reading& reading) {
    const ReadFailure& failure = *reading.failure;
    std::string message = shown(failure.message);
    if (!failure.hint.empty())
        message += "; " + failure.hint;
    LintFinding refused;
    // At the cause where the reader's place is only where it noticed.
    refused.offset = commentInStartTag(reading) ? commentInStartTag(reading) : failure.at;
    refused.code = LintCode::kParseError;
    refused.message = std::move(message);
    if (refused.offset)
        refused.length = reading.constructEnd(*refused.offset) - *refused.offset;
    return refused;
}

// A finding whose check gave no span covers the construct at its offset.
void withSpans(const Reading& reading, std::vector<LintFinding>& findings) {
    for (LintFinding& finding : findings) {
        if (finding.length == 0 && finding.offset)
            finding.length = reading.constructEnd(*finding.offset) - *finding.offset;
    }
}

}  // namespace

std::optional<std::vector<LintFinding>> runLintChecks(const LintFacts& facts,
                                                      const std::function<bool(LintCode)>& enabled,
                                                      const LintStop& stop) {
    std::vector<LintFinding> findings;
    for (const LintCodeInfo& row : lintCodes()) {
        if (!row.check || !enabled(row.code))
            continue;
        if (stop && stop())
            return std::nullopt;
        FindingSink sink(row.code, findings);
        row.check(facts, sink);
    }
    inDocumentOrder(findings);
    return findings;
}

namespace {

// The checks of the codes that run, in document order; none once stop says so.
std::optional<std::vector<LintFinding>> runChecks(const Reading& reading,
                                                  const std::function<bool(LintCode)>& enabled,
                                                  const LintStop& stop) {
    const LintFacts facts(reading);
    return runLintChecks(facts, enabled, stop);
}

bool isOwnElement(std::string_view bytes, const LintFinding& finding,
                  const std::vector<std::string>& own) {
    if ((finding.code != LintCode::kUnknownElement && finding.code != LintCode::kUnknownBlock) ||
        !finding.offset)
        return false;
    const std::string_view name = tagNameAt(bytes, *finding.offset);
    return std::find(own.begin(), own.end(), name) != own.end();
}

}  // namespace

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
    if (reading.failure)
        return std::vector<LintFinding>{refusal(reading)};
    if (stop())
        return std::nullopt;
    std::optional<std::vector<LintFinding>> findings = runChecks(reading, byDefault, stop);
    if (findings)
        withSpans(reading, *findings);
    return findings;
}

LintOutcome lintWith(std::string_view bytes, const LintOptions& options) {
    const std::function<bool(LintCode)> enabled =
        options.enabled ? options.enabled : std::function<bool(LintCode)>(byDefault);
    const Reading reading = readWithPositions(bytes);
    LintOutcome outcome;
    // Memory that ran out is no finding on the file: the run cannot finish it.
    if (reading.failure && !reading.failure->at && reading.failure->message == "out of memory")
        throw std::bad_alloc();
    if (reading.failure) {
        outcome.findings = misplacedSuppressions(reading);
        outcome.findings.push_back(refusal(reading));
        inDocumentOrder(outcome.findings);
        return outcome;
    }
    outcome.opened = true;
    outcome.tuningRoot = isTuningRoot(*reading.root);
    std::vector<LintFinding> found = *runChecks(reading, enabled, nullptr);
    withSpans(reading, found);
    std::vector<LintFinding> notes;  // on the suppressions themselves
    std::vector<Suppression> suppressions = suppressionsOf(reading, notes);
    for (LintFinding& finding : found) {
        if (isOwnElement(bytes, finding, options.ownElements))
            continue;
        Suppression* by = nullptr;
        for (Suppression& s : suppressions) {
            if (!s.covers(finding))
                continue;
            for (std::size_t i = 0; i < s.used.size(); ++i) {
                if (s.patterns.empty() || patternNames(s.patterns[i], finding.code))
                    s.used[i] = true;
            }
            if (!by)
                by = &s;
        }
        if (by)
            outcome.suppressed.push_back({std::move(finding), by->lt, by->wholeFile, by->reason});
        else
            outcome.findings.push_back(std::move(finding));
    }
    if (enabled(LintCode::kUnusedSuppression)) {
        reportUnused(suppressions, enabled, notes);
        outcome.findings.insert(outcome.findings.end(), notes.begin(), notes.end());
    }
    inDocumentOrder(outcome.findings);
    return outcome;
}

}  // namespace Sonalith::Tool
