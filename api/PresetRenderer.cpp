#include <string>

#include "Renderers.h"
#include "XmlElement.h"

namespace Sonalith {

namespace {

// An element's value by its first attribute alone: "value" is the text itself,
// "preset" names a constant; any other name, or no attribute, is the empty text.
// The texts are NUL-terminated where they live, in the tree or in the table.
const char* resolve(const Vesk::XmlElement& element, const ConstantTable& table) {
    const auto attributes = element.attributes();
    if (attributes.empty())
        return "";
    const Vesk::XmlAttribute& first = attributes[0];
    if (first.name() == "value")
        return first.value().data();
    if (first.name() == "preset")
        return lookupConstant(table, first.value()).c_str();
    return "";
}

}  // namespace

void renderPresets(const Vesk::XmlElement& block, OutputBuffer& buffer,
                   const ConstantTable& table) {
    std::string header("[");
    header.append(block.name()).append("] :");
    buffer.appendEntry(header.c_str(), nullptr);

    std::string items;
    for (const Vesk::XmlElement& entry : block.children()) {
        if (entry.children().empty()) {
            buffer.appendEntry(entry.name().data(), resolve(entry, table));
            continue;
        }
        items.clear();
        for (const Vesk::XmlElement& item : entry.children()) {
            items.append("[").append(item.name()).append(":");
            items.append(resolve(item, table)).append("]");
        }
        buffer.appendEntry(entry.name().data(), items.c_str());
    }
}

}  // namespace Sonalith
