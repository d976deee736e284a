#include <algorithm>
#include <optional>

#include "ByteSet.h"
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
enum { kProperty = 10, kModule = 9, kValue = 12, kConstant = 21 };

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

// The values of one criterion attribute the file already uses, each once, in
// document order: the types, operating modes, brands and models of its
// endpoints, the types of its profiles.
Json usedValues(const Analysis& analysis, Criterion::Of of, std::string_view name,
                const XmlAttribute* typing) {
    Json items = Json::array();
    std::vector<std::string_view> seen;
    const auto add = [&](const XmlElement& element) {
        const XmlAttribute* attribute = element.findAttribute(name);
        if (!attribute || attribute == typing || attribute->value().empty() ||
            std::find(seen.begin(), seen.end(), attribute->value()) != seen.end())
            return;
        seen.push_back(attribute->value());
        items.push_back(item(std::string(attribute->value()), kValue, "used in this file"));
    };
    forEachProfile(*analysis.root(), [&](const XmlElement& endpoint, const XmlElement& profile) {
        add(of == Criterion::kEndpoint ? endpoint : profile);
    });
    return items;
}

// A value being typed: the tag's name and the attribute's, for an offset
// inside the quotes of an attribute of the start tag that holds it, closed or
// not (`<bass preset="`, `preset=""`), read from the text as it stands.
struct TypedValue {
    std::size_t lt;
    std::string_view tag, attribute;
};

std::optional<TypedValue> typedValue(std::string_view text, std::size_t offset) {
    if (offset == 0 || offset > text.size())
        return std::nullopt;
    const std::size_t lt = text.rfind('<', offset - 1);
    if (lt == std::string_view::npos)
        return std::nullopt;
    std::size_t i = lt + 1;
    const auto nameAt = [&] {
        const std::size_t begin = i;
        while (i < offset && !Vesk::Bytes::kTagNameEnd.contains(text[i]) && text[i] != '=')
            ++i;
        return text.substr(begin, i - begin);
    };
    const std::string_view tag = nameAt();
    if (tag.empty())
        return std::nullopt;
    while (i < offset) {
        while (i < offset && Vesk::Bytes::kSpace.contains(text[i]))
            ++i;
        const std::string_view name = nameAt();
        while (i < offset && Vesk::Bytes::kSpace.contains(text[i]))
            ++i;
        if (name.empty() || i >= offset || text[i] != '=')
            return std::nullopt;  // the tag's end, or no attribute being written
        ++i;
        while (i < offset && Vesk::Bytes::kSpace.contains(text[i]))
            ++i;
        if (i >= offset || (text[i] != '"' && text[i] != '\''))
            return std::nullopt;
        const std::size_t close = text.find(text[i], i + 1);
        if (close == std::string_view::npos || close >= offset)
            return TypedValue{lt, tag, name};
        i = close + 1;
    }
    return std::nullopt;
}

// What may be written into a value: a constant's name in a preset, a value
// the file already uses in a criterion (but the one being typed).
Json valueItems(const Analysis& analysis, std::string_view tag, std::string_view attribute,
                const XmlAttribute* typing = nullptr) {
    if (attribute == "preset")
        return constantNames(analysis);
    const Criterion::Of of = tag == "endpoint" ? Criterion::kEndpoint : Criterion::kProfile;
    if (tag != "endpoint" && tag != "profile")
        return Json::array();
    for (const std::string_view name : criterionAttributes(of)) {
        if (name == attribute)
            return usedValues(analysis, of, attribute, typing);
    }
    return Json::array();
}

Json completionIn(const Analysis& analysis, std::size_t offset) {
    const ElementPlace* span = analysis.reading().elementAt(offset);
    if (!span)
        return Json::array();
    const Role role = roleOf(analysis, *span);
    if (offset < span->tagEnd) {
        const AttributePlace* a = analysis.reading().attributeAt(*span, offset);
        if (a && offset >= a->valueBegin && offset <= a->valueEnd)
            return valueItems(analysis, span->element->name(), a->attribute->name(), a->attribute);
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
    // A tag being typed (`<tun`, `<bass preset="`) leaves the file unread
    // until it is done: the same text with that tag blanked out up to the next
    // '<', so that every offset stays, tells where the cursor is and what the
    // file defines.
    const std::string& text = analysis.text();
    const std::size_t lt = text.rfind('<', offset == 0 ? 0 : offset - 1);
    if (lt == std::string::npos || offset > text.size())
        return Json::array();
    const std::optional<TypedValue> value = typedValue(text, offset);
    if (!value && text.find('>', lt) < offset)
        return Json::array();
    const std::size_t next = std::min(text.find('<', std::max(offset, lt + 1)), text.size());
    const std::size_t end = value ? next : offset;
    std::string blanked = text;
    blanked.replace(lt, end - lt, end - lt, ' ');
    const Analysis typing(analysis.uri(), std::make_shared<const std::string>(std::move(blanked)),
                          analysis.encoding());
    if (!typing.root())
        return Json::array();
    if (value)
        return valueItems(typing, value->tag, value->attribute);
    return completionIn(typing, offset);
}

}  // namespace Sonalith::Lsp
