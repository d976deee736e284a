#include "ValueSource.h"
#include "lint/Lint.h"
#include "lsp/Features.h"

namespace Sonalith::Lsp {

namespace {

using Tool::LintCode;
using Vesk::XmlAttribute;
using Vesk::XmlElement;

struct Edit {
    std::size_t begin, end;
    std::string text;
};

Json action(const Analysis& analysis, const std::string& title, const Json& diagnostic,
            const std::vector<Edit>& edits) {
    Json changes = Json::array();
    for (const Edit& edit : edits)
        changes.push_back(
            {{"range", analysis.range(edit.begin, edit.end)}, {"newText", edit.text}});
    return {{"title", title},
            {"kind", "quickfix"},
            {"diagnostics", Json::array({diagnostic})},
            {"isPreferred", true},
            {"edit", {{"changes", {{analysis.uri(), std::move(changes)}}}}}};
}

// target=-6 -> target="-6".
std::optional<std::vector<Edit>> quoteValue(const Analysis& analysis, std::size_t at) {
    for (const DroppedSpan& dropped : analysis.map().dropped()) {
        if (dropped.name != at || !dropped.value)
            continue;
        const std::string_view value =
            std::string_view(analysis.text())
                .substr(dropped.value->first, dropped.value->second - dropped.value->first);
        const std::string quote = value.find('"') == std::string_view::npos ? "\"" : "'";
        if (value.find(quote) != std::string_view::npos)
            return std::nullopt;
        return std::vector<Edit>{{dropped.value->first, dropped.value->first, quote},
                                 {dropped.value->second, dropped.value->second, quote}};
    }
    return std::nullopt;
}

// The element's tag name in its start and close tag.
std::vector<Edit> rename(const ElementSpan& span, const std::string& name) {
    std::vector<Edit> edits{{span.lt + 1, span.nameEnd, name}};
    if (span.end > span.tagEnd) {
        const std::size_t length = span.nameEnd - span.lt - 1;
        edits.push_back({span.closeLt + 2, span.closeLt + 2 + length, name});
    }
    return edits;
}

// Moves the first attribute that gives a value when first (value or preset) to
// the front of the start tag.
std::optional<std::vector<Edit>> moveFirst(const Analysis& analysis, const ElementSpan& span) {
    const auto attributes = span.element->attributes();
    if (attributes.empty())
        return std::nullopt;
    const AttributeSpan* first = analysis.map().span(attributes[0]);
    for (const XmlAttribute& attribute : attributes) {
        if (valueKindOf(attribute) == ValueKind::kEmpty)
            continue;
        const AttributeSpan* moved = analysis.map().span(attribute);
        if (!first || !moved)
            return std::nullopt;
        // From the white space before it to its closing quote.
        std::size_t begin = moved->name;
        while (begin > first->name &&
               (analysis.text()[begin - 1] == ' ' || analysis.text()[begin - 1] == '\t'))
            --begin;
        const std::string text =
            analysis.text().substr(moved->name, moved->valueEnd + 1 - moved->name);
        return std::vector<Edit>{{first->name, first->name, text + " "},
                                 {begin, moved->valueEnd + 1, ""}};
    }
    return std::nullopt;
}

}  // namespace

Json codeActions(const Analysis& analysis, const std::vector<Tool::LintFinding>& findings,
                 std::size_t begin, std::size_t end) {
    Json actions = Json::array();
    for (const Tool::LintFinding& finding : findings) {
        const Json diagnostic = diagnosticOf(analysis, finding);
        if (!finding.offset)
            continue;
        const std::size_t at = *finding.offset;
        if (analysis.map().constructEnd(at) < begin || at > end)
            continue;
        const ElementSpan* span = analysis.map().elementAt(at);
        if (finding.code == LintCode::kUnquotedAttribute) {
            if (const auto edits = quoteValue(analysis, at))
                actions.push_back(action(analysis, "Quote the value", diagnostic, *edits));
        } else if ((finding.code == LintCode::kUnknownBlock ||
                    finding.code == LintCode::kCaseMismatch) &&
                   span && span->lt == at) {
            // A block's name: a case mismatch of a criterion value sits on its attribute.
            if (const auto& name = finding.replacement)
                actions.push_back(
                    action(analysis, "Rename to " + *name, diagnostic, rename(*span, *name)));
        } else if (finding.code == LintCode::kMissingConstant && span) {
            const XmlAttribute* preset = analysis.map().attributeAt(*span->element, at);
            const auto& name = finding.replacement;
            if (preset && name) {
                const AttributeSpan* a = analysis.map().span(*preset);
                actions.push_back(action(analysis, "Use constant " + *name, diagnostic,
                                         {{a->valueBegin, a->valueEnd, *name}}));
            }
        } else if (finding.code == LintCode::kEntryWithoutValue && span && span->lt == at) {
            if (const auto edits = moveFirst(analysis, *span))
                actions.push_back(
                    action(analysis, "Put value or preset first", diagnostic, *edits));
        }
    }
    return actions;
}

}  // namespace Sonalith::Lsp
