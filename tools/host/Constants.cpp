/*
 * Reads a tuning file's constants in two ways: as the library's own table, for values, and as a
 * list of the defining elements, for messages.
 */
#include "Constants.h"

#include <stdexcept>

namespace Sonalith::Tool {

ConstantTable constantsOf(const Vesk::XmlElement& root) {
    ConstantTable table;
    buildConstantTable(root, table);
    return table;
}

const std::string* findConstant(const ConstantTable& table, std::string_view key) {
    try {
        return &lookupConstant(table, key);
    } catch (const std::out_of_range&) {
        return nullptr;
    }
}

std::vector<ConstantDefinition> constantDefinitions(const Vesk::XmlElement& root) {
    std::vector<ConstantDefinition> definitions;
    const Vesk::XmlElement* constants = root.findChild("constant");
    if (!constants)
        return definitions;
    for (const Vesk::XmlElement& child : constants->children()) {
        // The key starts as the child's own name and turns to "frequency" once target and gain are
        // both absent, even if fs_48000 is absent too, so a caller has to check attribute before
        // it uses the key.
        ConstantDefinition definition{&child, std::string(child.name()), nullptr};
        definition.attribute = child.findAttribute("target");
        if (!definition.attribute)
            definition.attribute = child.findAttribute("gain");
        if (!definition.attribute) {
            definition.key = "frequency";
            definition.attribute = child.findAttribute("fs_48000");
        }
        definitions.push_back(std::move(definition));
    }
    return definitions;
}

}  // namespace Sonalith::Tool
