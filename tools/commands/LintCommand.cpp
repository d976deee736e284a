// sonalith lint: each file's findings, one line (or JSON object) per finding.
#include <algorithm>
#include <exception>
#include <iterator>
#include <string>
#include <vector>

#include "commands/Commands.h"
#include "commands/FileFailures.h"
#include "lint/Lint.h"
#include "output/Findings.h"
#include "output/WriteReport.h"

namespace Sonalith::Tool {

namespace {

struct FileFindings {
    std::vector<Finding> findings;
    int status;  // the exit status they give
};

FileFindings findingsOf(TuningSource& source) {
    const std::string& bytes = source.bytes();
    const std::vector<LintFinding> found = lintBytes(bytes);
    const LineIndex lines(bytes);
    FileFindings result{{}, kSuccess};
    for (const LintFinding& finding : found) {
        const Severity severity = codeInfo(finding.code).severity;
        if (finding.code == LintCode::kParseError)
            result.status = kBadFile;
        else if (severity != Severity::kNote)
            result.status = std::max<int>(result.status, kNoText);
        std::optional<LineIndex::Position> position;
        if (finding.offset)
            position = lines.at(*finding.offset);
        result.findings.push_back(
            {source.name(), position, severity, finding.code, finding.message});
    }
    return result;
}

// A file that cannot be read, or that lint cannot finish (memory ran out),
// gives one finding that says so; the other files keep theirs.
FileFindings lintFile(const std::optional<std::string>& file) {
    TuningSource source(file);
    std::string reason;
    try {
        return findingsOf(source);
    } catch (const UnreadableFile& e) {
        reason = unreadableReason(source, e);
    } catch (const std::exception& e) {
        reason = std::string("cannot be linted: ") + e.what();
    }
    return {{{source.name(), std::nullopt, Severity::kError, std::nullopt, reason}}, kBadFile};
}

}  // namespace

int runLint(const Invocation& invocation) {
    const std::vector<std::optional<std::string>> files = filesOrExample(invocation);
    std::vector<Finding> findings;
    int status = kSuccess;
    for (const auto& file : files) {
        FileFindings linted = lintFile(file);
        status = std::max(status, linted.status);
        findings.insert(findings.end(), std::make_move_iterator(linted.findings.begin()),
                        std::make_move_iterator(linted.findings.end()));
    }
    writeReport(findings, invocation.json, lintText, lintJson);
    return status;
}

}  // namespace Sonalith::Tool
