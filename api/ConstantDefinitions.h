// How a tuning file defines its constants, as one walk: the constant table is
// filled by it, and a tool that points at a definition walks the same way.
#pragma once

#include <string_view>
#include <vector>

#include "Attributes.h"
#include "Sections.h"
#include "XmlElement.h"

namespace Sonalith {

// One child of the root's first "constant" element, read by its attributes:
// its "target", else its "gain", under its own name; else its "fs_48000" under
// the key "frequency". attribute is null for a child with none of the three,
// which defines nothing.
struct ConstantDefinition {
    const Vesk::XmlElement* element;
    std::string_view key;
    const Vesk::XmlAttribute* attribute;
};

// visit(definition) for every child of root's first "constant" child, in
// document order; nothing when there is none. A later definition of a key
// replaces an earlier one.
template <class Visit>
void forEachConstantDefinition(const Vesk::XmlElement& root, Visit visit) {
    const Vesk::XmlElement* constants = constantSection(root);
    if (!constants)
        return;
    for (const Vesk::XmlElement& constant : constants->children()) {
        std::string_view key = constant.name();
        const Vesk::XmlAttribute* value = attributeNamed(constant, "target");
        if (!value)
            value = attributeNamed(constant, "gain");
        if (!value) {
            key = "frequency";
            value = attributeNamed(constant, "fs_48000");
        }
        visit(ConstantDefinition{&constant, key, value});
    }
}

// The same, gathered.
std::vector<ConstantDefinition> constantDefinitions(const Vesk::XmlElement& root);

}  // namespace Sonalith
