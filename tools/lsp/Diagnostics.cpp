/*
 * Converts lint findings into the protocol's diagnostics. diagnostics passes each finding through
 * diagnosticOf and wraps the list with the document's URI; diagnosticOf takes severity and name
 * from codeInfo and turns byte offsets into ranges through the analysis.
 */
#include "lint/Lint.h"
#include "lsp/Features.h"

namespace Sonalith::Lsp {

namespace {

// DiagnosticSeverity: Error 1, Warning 2, Information 3.
int severityOf(Tool::Severity severity) {
    switch (severity) {
        case Tool::Severity::kError:
            return 1;
        case Tool::Severity::kWarning:
            return 2;
        case Tool::Severity::kNote:
            return 3;
    }
    // A value that matches no case is reported as an error, the strongest severity.
    return 1;
}

}  // namespace

Json diagnosticOf(const Analysis& analysis, const Tool::LintFinding& finding) {
    const Tool::LintCodeInfo& info = Tool::codeInfo(finding.code);
    // A finding without an offset is shown at the start of the text, from 0 for its length.
    const std::size_t begin = finding.offset.value_or(0);
    Json diagnostic{{"range", analysis.range(begin, begin + finding.length)},
                    {"severity", severityOf(info.severity)},
                    {"code", info.name},
                    {"source", "sonalith"},
                    {"message", finding.message}};
    // With no related places the key is left out rather than sent as an empty array.
    if (!finding.related.empty()) {
        Json related = Json::array();
        for (const Tool::LintRelated& place : finding.related)
            related.push_back(
                {{"location", analysis.location(place.offset, place.offset + place.length)},
                 {"message", place.message}});
        diagnostic["relatedInformation"] = std::move(related);
    }
    if (Tool::aboutUnreadConstruct(finding.code))  // DiagnosticTag Unnecessary
        diagnostic["tags"] = Json::array({1});
    return diagnostic;
}

Json diagnostics(const Analysis& analysis, const std::vector<Tool::LintFinding>& findings,
                 const Json& version) {
    Json list = Json::array();
    for (const Tool::LintFinding& finding : findings)
        list.push_back(diagnosticOf(analysis, finding));
    Json params{{"uri", analysis.uri()}, {"diagnostics", std::move(list)}};
    // A null version leaves the key out of the params.
    if (!version.is_null())
        params["version"] = version;
    return params;
}

}  // namespace Sonalith::Lsp
