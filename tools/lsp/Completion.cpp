#include "CountingDefinition.h"
#include "Sections.h"
#include "Selection.h"
#include "ValueSource.h"
#include "lsp/Features.h"
#include "lsp/Roles.h"

namespace Sonalith::Lsp {

namespace {

using Vesk::XmlAttribute;
using Vesk::XmlElement;

// CompletionItemKind
enum { kProperty = 10, kModule = 9, kConstant = 21 };

Json item(std::string label, int kind, std::string detail) {
    return {{"label", std::move(label)}, {"kind", kind}, {"detail", std::move(detail)}};
}

Json constantNames(const Analysis& analysis) {
    Json items = Json::array();
    const auto& definitions = analysis.definitions();
    const std::vector<bool> counts = countingDefinitions(definitions);
    // Each name once, by the definition that counts, with its value; the
    // last first, as before.
    for (std::size_t i = definitions.size(); i-- > 0;) {
        if (counts[i])
            items.push_back(item(std::string(definitions[i].key), kConstant,
                                 std::string(definitions[i].attribute->value())));
    }
    return items;
}

Json blockNames() {
    Json items = Json::array();
    for (const std::string_view name : kTuningBlocks)
        items.push_back(item(std::string(name), kModule, "tuning block"));
    return items;
}

// The attributes a host reads of this element that it does not have yet.
Json attributeNames(const XmlElement& element, Criterion::Of of) {
    Json items = Json::array();
    for (const std::string_view name : criterionAttributes(of)) {
        if (!element.findAttribute(name))
            items.push_back(item(std::string(name), kProperty, "attribute"));
    }
    return items;
}

Json completionIn(const Analysis& analysis, std::size_t offset) {
    const ElementPlace* span = analysis.reading().elementAt(offset);
    if (!span)
        return Json::array();
    const Role role = roleOf(analysis, *span);
    if (offset < span->tagEnd) {
        const AttributePlace* a = analysis.reading().attributeAt(*span, offset);
        if (a) {
            const bool inValue = offset >= a->valueBegin && offset <= a->valueEnd;
            if (inValue && valueKindOf(*a->attribute) == ValueKind::kConstant)
                return constantNames(analysis);
            if (inValue)
                return Json::array();
        }
        if (offset <= span->nameEnd)
            return role.kind == Role::kBlock || (role.kind == Role::kOther && role.profile)
                       ? blockNames()
                       : Json::array();
        if (role.kind == Role::kEndpoint)
            return attributeNames(*span->element, Criterion::kEndpoint);
        if (role.kind == Role::kProfile)
            return attributeNames(*span->element, Criterion::kProfile);
        return Json::array();
    }
    if (role.kind == Role::kProfile && offset <= span->closeLt)
        return blockNames();
    return Json::array();
}

}  // namespace

Json completion(const Analysis& analysis, std::size_t offset) {
    if (analysis.root())
        return completionIn(analysis, offset);
    // A tag being typed (`<tun`) leaves the file unread until it is done: the
    // same text with that tag blanked out, so that every offset stays, tells
    // where the cursor is.
    const std::string& text = analysis.text();
    const std::size_t lt = text.rfind('<', offset == 0 ? 0 : offset - 1);
    if (lt == std::string::npos || offset > text.size() || text.find('>', lt) < offset)
        return Json::array();
    std::string blanked = text;
    blanked.replace(lt, offset - lt, offset - lt, ' ');
    const Analysis typing(analysis.uri(), std::make_shared<const std::string>(std::move(blanked)),
                          analysis.encoding());
    return typing.root() ? completionIn(typing, offset) : Json::array();
}

}  // namespace Sonalith::Lsp
