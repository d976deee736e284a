// The first attribute of an element with a given name, as XmlElement::findAttribute
// gives it, with the names compared in words in line: the renderers look one up
// for every setting and every endpoint, and a call to memcmp for each name
// compared was most of the lookup.
#pragma once

#include <string_view>

#include "Bytes.h"
#include "XmlElement.h"

namespace Sonalith {

SONALITH_HOT_INLINE const Vesk::XmlAttribute* attributeNamed(const Vesk::XmlElement& element,
                                                             std::string_view name) {
    for (const Vesk::XmlAttribute& attribute : element.attributes()) {
        if (bytes::equal(attribute.name(), name))
            return &attribute;
    }
    return nullptr;
}

}  // namespace Sonalith
