#include "Attributes.h"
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
        const Vesk::XmlAttribute* value = attributeNamed(setting, "value");
        buffer.appendEntry(setting.name(), value ? value->value() : std::string_view());
    }
    return buffer;
}

}  // namespace Sonalith
