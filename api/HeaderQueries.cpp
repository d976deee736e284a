#include "HeaderQueries.h"

#include "Bytes.h"

namespace Sonalith {

const Vesk::XmlAttribute* headerAttribute(const Vesk::XmlElement& root, HeaderValue which) {
    const Vesk::XmlElement* element =
        root.findChild(which == HeaderValue::kFormatVersion ? "xml_version" : "endpoint");
    if (!element)
        return nullptr;
    switch (which) {
        case HeaderValue::kFormatVersion:
            return element->findAttribute("value");
        case HeaderValue::kBrand:
            return element->findAttribute("brand");
        case HeaderValue::kModel:
            return element->findAttribute("model");
    }
    return nullptr;
}

std::optional<std::string_view> headerText(const Vesk::XmlElement& root, HeaderValue which) {
    const Vesk::XmlAttribute* attribute = headerAttribute(root, which);
    if (!attribute)
        return std::nullopt;
    return bytes::untilNul(attribute->value());
}

}  // namespace Sonalith
