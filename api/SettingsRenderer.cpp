#include "Renderers.h"
#include "XmlElement.h"

namespace Sonalith {

OutputBuffer renderSettings(const Vesk::XmlElement& root) {
    OutputBuffer buffer;
    const Vesk::XmlElement* settings = root.findChild("setting");
    if (!settings)
        return buffer;
    for (const Vesk::XmlElement& setting : settings->children()) {
        // A setting without "value" still gives its line, with nothing after "=".
        const Vesk::XmlAttribute* value = setting.findAttribute("value");
        buffer.appendEntry(setting.name().data(), value ? value->value().data() : "");
    }
    return buffer;
}

}  // namespace Sonalith
