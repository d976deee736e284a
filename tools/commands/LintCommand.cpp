// sonalith lint: each file's findings, one line (or JSON object) per finding.
#include <algorithm>
#include <exception>
#include <string>
#include <vector>

#include "Commands.h"
#include "FileFailures.h"
#include "Findings.h"
#include "Lint.h"
#include "WriteReport.h"

namespace Sonalith::Tool {

namespace {

// The findings on one file and the exit status they give.
int lintFile(const std::optional<std::string>& file, std::vector<Finding>& findings) {
    TuningSource source(file);
    const std::string* bytes = nullptr;
    try {
        bytes = &source.bytes();
    } catch (const UnreadableFile& e) {
        findings.push_back({source.name(), std::nullopt, Severity::kError, std::nullopt,
                            unreadableReason(source, e)});
        return kBadFile;
    }
    std::vector<LintFinding> found;
    try {
        found = lintBytes(*bytes);
    } catch (const std::exception& e) {
        // A file lint cannot finish (memory ran out) leaves the others their findings.
        findings.push_back({source.name(), std::nullopt, Severity::kError, std::nullopt,
                            std::string("cannot be linted: ") + e.what()});
        return kBadFile;
    }
    const LineIndex lines(*bytes);
    int status = kSuccess;
    for (LintFinding& finding : found) {
        const Severity severity = codeInfo(finding.code).severity;
        if (finding.code == LintCode::kParseError)
            status = kBadFile;
        else if (severity != Severity::kNote)
            status = std::max<int>(status, kNoText);
        std::optional<LineIndex::Position> position;
        if (finding.offset)
            position = lines.at(*finding.offset);
        findings.push_back(
            {source.name(), position, severity, finding.code, std::move(finding.message)});
    }
    return status;
}

}  // namespace

int runLint(const Invocation& invocation) {
    const std::vector<std::optional<std::string>> files = filesOrExample(invocation);
    std::vector<Finding> findings;
    int status = kSuccess;
    for (const auto& file : files)
        status = std::max(status, lintFile(file, findings));
    writeReport(findings, invocation.json, lintText, lintJson);
    return status;
}

}  // namespace Sonalith::Tool
