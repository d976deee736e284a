// The constants of a tuning file as the tool needs them: looked up in the
// library's own table, and listed child by child with the attribute that
// defines each, for messages that point at a definition.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ConstantTable.h"
#include "XmlElement.h"

namespace Sonalith::Tool {

// The table ParseTuningData builds for root.
ConstantTable constantsOf(const Vesk::XmlElement& root);

// The value under key, or null when the table has none (where the library's
// lookup fails and the call gives null).
const std::string* findConstant(const ConstantTable& table, std::string_view key);

// One child of root's first constant element, read by the library's rule: its
// target, else its gain, under its own name; else its fs_48000 under the key
// "frequency". attribute is null for a child with none of the three, which
// the library skips.
struct ConstantDefinition {
    const Vesk::XmlElement* element;
    std::string key;
    const Vesk::XmlAttribute* attribute;
};

// In document order; a test holds them to what buildConstantTable stores.
std::vector<ConstantDefinition> constantDefinitions(const Vesk::XmlElement& root);

}  // namespace Sonalith::Tool
