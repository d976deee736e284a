#include "ConstantTable.h"

#include <stdexcept>

#include "XmlElement.h"

namespace Sonalith {

void buildConstantTable(const Vesk::XmlElement& root, ConstantTable& table) {
    const Vesk::XmlElement* constants = root.findChild("constant");
    if (!constants)
        return;
    for (const Vesk::XmlElement& constant : constants->children()) {
        std::string_view key = constant.name();
        const Vesk::XmlAttribute* value = constant.findAttribute("target");
        if (!value)
            value = constant.findAttribute("gain");
        if (!value) {
            key = "frequency";
            value = constant.findAttribute("fs_48000");
            if (!value)
                continue;
        }
        // Constants are usually written in order: the end is then the place.
        table.insert_or_assign(table.end(), std::string(key), std::string(value->value()));
    }
}

const std::string& lookupConstant(const ConstantTable& table, std::string_view key) {
    const auto found = table.find(key);
    if (found == table.end())
        throw std::out_of_range("no constant named " + std::string(key));
    return found->second;
}

}  // namespace Sonalith
