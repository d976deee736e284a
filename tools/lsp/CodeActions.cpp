/*
 * Turns the lint findings that touch a requested range into quick fixes. Each finding is rendered
 * once by diagnosticOf, and each of its fixes becomes one action that carries this diagnostic and
 * the fix's edits as ranges of the analysed text.
 */
#include "lint/Lint.h"
#include "lsp/Features.h"

namespace Sonalith::Lsp {

// Every fix is one lint computed: the action applies its edits as they stand.
Json codeActions(const Analysis& analysis, const std::vector<Tool::LintFinding>& findings,
                 std::size_t begin, std::size_t end) {
    Json actions = Json::array();
    for (const Tool::LintFinding& finding : findings) {
        if (!finding.offset || finding.fixes.empty())
            continue;
        const std::size_t at = *finding.offset;
        // Both ends count as touching: a finding at 10 with length 5 is kept for a begin of 15 and
        // dropped for 16.
        if (at + finding.length < begin || at > end)
            continue;
        const Json diagnostic = diagnosticOf(analysis, finding);
        for (const Tool::LintFix& fix : finding.fixes) {
            Json changes = Json::array();
            for (const Tool::LintEdit& edit : fix.edits)
                changes.push_back(
                    {{"range", analysis.range(edit.offset, edit.offset + edit.length)},
                     {"newText", edit.text}});
            actions.push_back({{"title", fix.title},
                               {"kind", "quickfix"},
                               {"diagnostics", Json::array({diagnostic})},
                               {"isPreferred", finding.fixes.size() == 1},
                               {"edit", {{"changes", {{analysis.uri(), std::move(changes)}}}}}});
        }
    }
    return actions;
}

}  // namespace Sonalith::Lsp
