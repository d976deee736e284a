/*
 * Runs lint over a file's bytes or over a reading already made. The shorter overloads fill in a
 * stop or a selection; lintBytes reads the bytes and hands the result to lintReading, which either
 * turns a read failure into a single finding or runs the selected checks in turn into one list. It
 * then fills in missing lengths and sorts. A result of none means the run was stopped, while an
 * empty list means that nothing was found.
 */
#include "lint/Lint.h"

#include <algorithm>

#include "lint/LintChecks.h"
#include "source/Reading.h"
#include "source/ShownText.h"
#include "source/TagName.h"

namespace Sonalith::Tool {

std::vector<LintFinding> lintBytes(std::string_view bytes) {
    // This stop never says true, so the result holds a list to dereference.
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
    return lintReading(*read, stop, selected);
}

std::optional<std::vector<LintFinding>> lintReading(const Reading& reading, const LintStop& stop) {
    return lintReading(reading, stop, byDefault);
}

std::optional<std::vector<LintFinding>> lintReading(const Reading& reading, const LintStop& stop,
                                                    const LintSelection& selected) {
    if (reading.failure) {
        std::string message = shown(reading.failure->message);
        if (!reading.failure->hint.empty())
            message += "; " + reading.failure->hint;
        std::vector<LintFinding> refused(1);
        // At the mistake where it is known, else where the reader stopped.
        const std::optional<std::size_t> at =
            reading.failure->cause ? reading.failure->cause : reading.failure->at;
        refused[0].offset = at;
        refused[0].code = LintCode::kParseError;
        refused[0].message = std::move(message);
        if (at)
            refused[0].length = reading.constructEnd(*at) - *at;
        if (reading.failure->cause && reading.failure->at)
            refused[0].related.push_back({*reading.failure->at, 1, "where the reader stopped"});
        const std::optional<Vesk::ReadFailure> kind = reading.failure->kind;
        if (reading.failure->cause && kind == Vesk::ReadFailure::kBadEmptyTagEnd) {
            // `<tun` before a close tag: ended where its text ends.
            std::size_t end = *reading.failure->at - 2;
            // Steps back over white space so that "/>" lands right after the tag's own text; cause
            // bounds the walk, so it cannot pass the start of the tag.
            while (end > *reading.failure->cause &&
                   Vesk::Bytes::kSpace.contains(reading.bytes[end - 1]))
                --end;
            refused[0].fixes.push_back(
                {"End " + angled(tagNameAt(reading.bytes, *reading.failure->cause)) +
                     " with \"/>\"",
                 {{end, 0, "/>"}}});
        }
        // The length covers the "<" and the name: 10 bytes for <tuning-cp.
        if (!reading.open.empty() && reading.failure->cause)
            refused[0].related.push_back({reading.open.back().lt,
                                          1 + reading.open.back().name.size(),
                                          "the element it leaves open"});
        return refused;
    }
    if (stop())
        return std::nullopt;
    const LintFacts facts(reading);
    std::vector<LintFinding> findings;
    for (const LintCodeInfo& row : lintCodes()) {
        // Rows without a check, such as parse-error, add nothing in this loop.
        if (!row.check || !selected(row))
            continue;
        if (stop())
            return std::nullopt;
        // Each sink appends to the same list, so one check's findings stand together until the
        // sort.
        FindingSink sink(row.code, findings);
        row.check(facts, sink);
    }
    // A length that a check set itself, such as that of a misspelt attribute's name, is kept; 0
    // asks for the whole construct.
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
