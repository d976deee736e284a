// Where an entry of a tuning block, and a setting, get their values, as the
// renderers read them: the rules that the exports' walks and the tool's
// explanations share.
#pragma once

#include "Attributes.h"
#include "Bytes.h"
#include "XmlElement.h"

namespace Sonalith {

// What an attribute gives an element's value when it is the element's first:
// "value" its own text, "preset" the value of the constant its text names;
// any other name gives the empty text.
enum class ValueKind { kEmpty, kText, kConstant };

SONALITH_HOT_INLINE ValueKind valueKindOf(const Vesk::XmlAttribute& attribute) {
    if (bytes::equal(attribute.name(), "value"))
        return ValueKind::kText;
    if (bytes::equal(attribute.name(), "preset"))
        return ValueKind::kConstant;
    return ValueKind::kEmpty;
}

// An element's value comes from its first attribute alone: a "value" or
// "preset" after another attribute is never read.
struct ValueSource {
    ValueKind kind;
    const Vesk::XmlAttribute* attribute;  // the first attribute; null when there is none
};

SONALITH_HOT_INLINE ValueSource valueSourceOf(const Vesk::XmlElement& element) {
    const auto attributes = element.attributes();
    if (attributes.empty())
        return {ValueKind::kEmpty, nullptr};
    const Vesk::XmlAttribute& first = attributes[0];
    return {valueKindOf(first), &first};
}

// An entry of a block with children gives one item for each of them, each
// valued by valueSourceOf; its own attributes are not read.
SONALITH_HOT_INLINE bool givesItems(const Vesk::XmlElement& entry) {
    return entry.childCount() != 0;
}

// A setting's value, by contrast, is its first "value" attribute wherever it
// stands; null when it has none, which gives the line "name=".
SONALITH_HOT_INLINE const Vesk::XmlAttribute* settingValueOf(const Vesk::XmlElement& setting) {
    return attributeNamed(setting, "value");
}

}  // namespace Sonalith
