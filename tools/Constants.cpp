#include "Constants.h"

namespace Sonalith::Tool {

Constants constantsOf(const Vesk::XmlElement& root) {
    Constants constants;
    const Vesk::XmlElement* parent = root.findChild("constant");
    if (!parent)
        return constants;
    for (const Vesk::XmlElement& child : parent->children()) {
        std::string name(child.name());
        const Vesk::XmlAttribute* value = child.findAttribute("target");
        if (!value)
            value = child.findAttribute("gain");
        if (!value) {
            name = "frequency";
            value = child.findAttribute("fs_48000");
        }
        if (value)
            constants[name] = std::string(value->value());
    }
    return constants;
}

}  // namespace Sonalith::Tool
