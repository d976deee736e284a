/*
 * Builds, counts and prints lint findings. summarize reduces the linted files to counts, which
 * must be in the LintReport before lintText or lintJson runs, since both print report.summary as
 * it stands. Each of the two walks the files and their findings in order, giving one line or one
 * JSON object per finding, and puts the summary last. Suppressed findings appear only as a number.
 */
#include "output/Findings.h"

namespace Sonalith::Tool {

// Leaves position and code unset and relies on the default severity, kError, so findingLine prints
// only file, severity and message.
Finding fileFinding(const std::string& file, std::string message) {
    Finding finding;
    finding.file = file;
    finding.message = std::move(message);
    return finding;
}

LintSummary summarize(const std::vector<LintedFile>& files) {
    LintSummary summary;
    for (const LintedFile& file : files) {
        // A skipped file counts only here, so summary.files holds just the files that were linted.
        if (file.skipped) {
            ++summary.skipped;
            continue;
        }
        ++summary.files;
        summary.suppressed += file.suppressed.size();
        summary.fixed += file.fixed;
        // The conditional picks one counter by reference and increments it; a severity that is
        // neither error nor warning counts as a note.
        for (const Finding& finding : file.findings) {
            (finding.severity == Severity::kError     ? summary.errors
             : finding.severity == Severity::kWarning ? summary.warnings
                                                      : summary.notes)++;
            // Counts findings, not fixes: a finding with three fixes adds 1.
            summary.fixable += !finding.fixes.empty();
        }
    }
    return summary;
}

std::string findingLine(const Finding& finding) {
    std::string line = finding.file;
    if (finding.position)
        line += ":" + std::to_string(finding.position->line) + ":" +
                std::to_string(finding.position->column);
    line += std::string(": ") + severityName(finding.severity) + ": " + finding.message;
    if (finding.code)
        line += std::string(" [") + codeInfo(*finding.code).name + "]";
    return line;
}

namespace {

// The exports whose result a finding of the code is about, for tools that
// speak in them; the message speaks of what the host gets.
Json hostFunctions(const std::optional<LintCode>& code) {
    if (!code)
        return Json::array();
    switch (*code) {
        case LintCode::kParseError:
        case LintCode::kMisplacedSuppression:
            return Json::array({"OpenTuningFile"});
        case LintCode::kNotDeviceData:
            return Json::array(
                {"ParseSettings", "ParseTuningData", "GetFormatVersion", "GetBrandAndModel"});
        case LintCode::kNoFormatVersion:
            return Json::array({"GetFormatVersion"});
        case LintCode::kNoBrandModel:
            return Json::array({"GetBrandAndModel"});
        case LintCode::kNoFrequency:
        case LintCode::kMissingConstant:
        case LintCode::kEndpointMissingAttribute:
        case LintCode::kProfileMissingType:
        case LintCode::kUnreachableProfile:
            return Json::array({"ParseTuningData"});
        case LintCode::kSettingWithoutValue:
        case LintCode::kDuplicateSetting:
            return Json::array({"ParseSettings"});
        // Codes not named above give an empty list, as does a finding without a code; a new code
        // that concerns an export needs its own case.
        default:
            return Json::array();
    }
}

}  // namespace

Json findingJson(const Finding& finding, JsonStrings& strings) {
    Json object;
    // putPlace runs first because the ordered JSON keeps insertion order, so file, line and column
    // lead the object.
    putPlace(object, finding.file, finding.position, strings);
    object["severity"] = severityName(finding.severity);
    object["code"] = finding.code ? Json(codeInfo(*finding.code).name) : Json();
    object["message"] = strings(finding.message);
    object["fixable"] = !finding.fixes.empty();
    object["host_functions"] = hostFunctions(finding.code);
    return object;
}

namespace {

std::string counted(std::size_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

std::string summaryLine(const LintSummary& s, bool fixing) {
    // One error and three warnings in two files, two of them fixable, give "2 files linted: 1
    // error, 3 warnings; 2 fixable with --fix".
    std::string line = counted(s.files, "file", "files") + " linted: ";
    std::vector<std::string> kinds;
    if (s.errors)
        kinds.push_back(counted(s.errors, "error", "errors"));
    if (s.warnings)
        kinds.push_back(counted(s.warnings, "warning", "warnings"));
    if (s.notes)
        kinds.push_back(counted(s.notes, "note", "notes"));
    if (kinds.empty())
        line += "no findings";
    for (std::size_t i = 0; i < kinds.size(); ++i)
        line += (i == 0 ? "" : ", ") + kinds[i];
    // A fixing run states its count even when it is 0, unlike the parts below, which are left out
    // at zero.
    if (fixing)
        line += "; " + counted(s.fixed, "finding", "findings") + " fixed";
    if (s.fixable)
        line += "; " + std::to_string(s.fixable) + " fixable with --fix";
    if (s.skipped)
        line +=
            "; " + counted(s.skipped, "file", "files") + " skipped, whose root is not device_data";
    if (s.suppressed)
        line += "; " + std::to_string(s.suppressed) + " suppressed";
    return line;
}

std::string lintText(const LintReport& report) {
    std::string text;
    for (const LintedFile& file : report.files) {
        for (const Finding& finding : file.findings)
            text += findingLine(finding) + "\n";
    }
    // quiet drops the summary line but no finding, so a quiet run without findings gives an empty
    // string.
    if (!report.quiet)
        text += summaryLine(report.summary, report.fixing) + "\n";
    return text;
}

Json lintJson(const LintReport& report, JsonStrings& strings) {
    Json list = Json::array();
    for (const LintedFile& file : report.files) {
        for (const Finding& finding : file.findings)
            list.push_back(findingJson(finding, strings));
    }
    // Written whatever quiet says and with zero counts included, so the keys are the same for each
    // run.
    const LintSummary& s = report.summary;
    Json summary;
    summary["files"] = s.files;
    summary["errors"] = s.errors;
    summary["warnings"] = s.warnings;
    summary["notes"] = s.notes;
    summary["fixable"] = s.fixable;
    summary["fixed"] = s.fixed;
    summary["skipped"] = s.skipped;
    summary["suppressed"] = s.suppressed;
    Json document;
    document["findings"] = std::move(list);
    document["summary"] = std::move(summary);
    return document;
}

}  // namespace Sonalith::Tool
