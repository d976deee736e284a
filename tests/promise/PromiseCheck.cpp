/*
 * Writes a generated file's bytes to a scratch path, has the library read them from there and
 * compares the texts with those its meant twin should give. Lint then runs on the same bytes in
 * memory, and its findings are matched by line to the mistakes the generator recorded. The
 * comparison must come first, since whether a warning is unfounded depends on it.
 */
#include "promise/PromiseCheck.h"

#include <algorithm>
#include <fstream>

#include "lint/Lint.h"
#include "lint/LintCodes.h"
#include "promise/IntentModel.h"
#include "source/Document.h"

namespace testing_promise {

namespace {

using Sonalith::Tool::codeInfo;
using Sonalith::Tool::LintFinding;
using Sonalith::Tool::Severity;

bool warns(const LintFinding& finding) {
    return codeInfo(finding.code).severity != Severity::kNote;
}

}  // namespace

PromiseOutcome checkPromise(const GeneratedFile& file, const std::string& path) {
    {
        // The inner block closes the stream, so the bytes are flushed before actualTexts opens the
        // path.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(file.bytes.data(), static_cast<std::streamsize>(file.bytes.size()));
    }
    const Intent intent = intendedTexts(file.meant);
    const HostTexts actual = actualTexts(path, intent.calls);
    PromiseOutcome outcome;
    outcome.difference = firstDifference(intent, actual);

    const std::vector<LintFinding> findings = Sonalith::Tool::lintBytes(file.bytes);
    const Sonalith::Tool::LineIndex lines(file.bytes);
    for (const LintFinding& f : findings) {
        // A finding without an offset counts as one at the start of the file.
        const auto at = lines.at(f.offset.value_or(0));
        outcome.findings += std::to_string(at.line) + ":" + std::to_string(at.column) + " " +
                            codeInfo(f.code).name + ": " + f.message + "\n";
        if (!warns(f))
            continue;
        outcome.warned = true;
        if (outcome.difference.empty())
            outcome.unfounded.push_back(codeInfo(f.code).name);
        // Near: on a line from one before a mistake's first to one after its
        // last; a file that does not open is refused where the reader stopped.
        // Its related places count: the constant a preset may mean.
        std::vector<std::size_t> places{at.line};
        for (const auto& related : f.related)
            places.push_back(lines.at(related.offset).line);
        for (const MistakeMade& m : file.mistakes) {
            // A file cut short can keep a mistake whose end lies past its last byte, hence the
            // clamp.
            const std::size_t first = lines.at(std::min(m.begin, file.bytes.size())).line;
            const std::size_t last = lines.at(std::min(m.end, file.bytes.size())).line;
            for (const std::size_t line : places) {
                if (f.code == Sonalith::Tool::LintCode::kParseError ||
                    (line + 1 >= first && line <= last + 1))
                    outcome.warnedNear = true;
            }
        }
    }
    const bool rejected = std::any_of(file.mistakes.begin(), file.mistakes.end(),
                                      [](const MistakeMade& m) { return xmlRejects(m.kind); });
    if (rejected) {
        // Linted again with a selector that takes every code, since the first run used the default
        // selection.
        const auto all = Sonalith::Tool::lintBytes(
            file.bytes, [] { return false; },
            [](const Sonalith::Tool::LintCodeInfo&) { return true; });
        outcome.rejectedSilently = all->empty();
    }
    return outcome;
}

}  // namespace testing_promise
