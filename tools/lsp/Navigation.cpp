#include "ValueSource.h"
#include "lsp/Features.h"
#include "lsp/Roles.h"

namespace Sonalith::Lsp {

namespace {

using Vesk::XmlAttribute;
using Vesk::XmlElement;

// The preset attribute whose value holds offset, or null.
const XmlAttribute* presetAt(const Analysis& analysis, std::size_t offset) {
    const ElementSpan* span = analysis.map().elementAt(offset);
    if (!span || offset >= span->tagEnd)
        return nullptr;
    const XmlAttribute* attribute = analysis.map().attributeAt(*span->element, offset);
    if (!attribute || valueKindOf(*attribute) != ValueKind::kConstant)
        return nullptr;
    const AttributeSpan* a = analysis.map().span(*attribute);
    return offset >= a->valueBegin && offset <= a->valueEnd ? attribute : nullptr;
}

// The constant's key that offset is on: a preset's value, or a definition.
std::optional<std::string> keyAt(const Analysis& analysis, std::size_t offset) {
    if (const XmlAttribute* preset = presetAt(analysis, offset))
        return std::string(preset->value());
    const ElementSpan* span = analysis.map().elementAt(offset);
    if (!span || roleOf(analysis, *span).kind != Role::kConstant)
        return std::nullopt;
    for (const ConstantDefinition& definition : analysis.definitions()) {
        if (definition.element == span->element && definition.attribute)
            return std::string(definition.key);
    }
    return std::nullopt;
}

void collectPresets(const Analysis& analysis, const XmlElement& element, const std::string& key,
                    Json& locations) {
    for (const XmlAttribute& attribute : element.attributes()) {
        if (valueKindOf(attribute) == ValueKind::kConstant && attribute.value() == key) {
            const AttributeSpan* a = analysis.map().span(attribute);
            if (a)
                locations.push_back(analysis.location(a->valueBegin, a->valueEnd));
        }
    }
    for (const XmlElement& child : element.children())
        collectPresets(analysis, child, key, locations);
}

}  // namespace

Json definition(const Analysis& analysis, std::size_t offset) {
    if (!analysis.root())
        return nullptr;
    const XmlAttribute* preset = presetAt(analysis, offset);
    if (!preset)
        return nullptr;
    const ConstantDefinition* definition = analysis.definitionOf(preset->value());
    if (!definition)
        return nullptr;
    const ElementSpan* span = analysis.map().span(*definition->element);
    return span ? analysis.location(span->lt, span->tagEnd) : Json();
}

Json references(const Analysis& analysis, std::size_t offset, bool withDeclarations) {
    if (!analysis.root())
        return nullptr;
    const std::optional<std::string> key = keyAt(analysis, offset);
    if (!key)
        return nullptr;
    Json locations = Json::array();
    if (withDeclarations) {
        for (const ConstantDefinition& definition : analysis.definitions()) {
            if (definition.attribute && definition.key == *key) {
                if (const ElementSpan* span = analysis.map().span(*definition.element))
                    locations.push_back(analysis.location(span->lt, span->tagEnd));
            }
        }
    }
    for (const XmlElement& child : analysis.root()->children()) {
        if (isEndpoint(child))
            collectPresets(analysis, child, *key, locations);
    }
    return locations;
}

}  // namespace Sonalith::Lsp
