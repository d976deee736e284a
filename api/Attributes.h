// The first attribute of an element with a given name, as XmlElement::findAttribute
// gives it, with the names compared in words in line: the renderers look one up
// for every setting and every endpoint, and a call to memcmp for each name
// compared was most of the lookup. The name is a literal, so that its length
// picks the compare when the code is compiled.
#pragma once

#include <cstddef>
#include <string_view>

#include "Bytes.h"
#include "XmlElement.h"

namespace Sonalith {

template <std::size_t size>
SONALITH_HOT_INLINE const Vesk::XmlAttribute* attributeNamed(const Vesk::XmlElement& element,
                                                             const char (&name)[size]) {
    const std::string_view wanted(name, size - 1);
    for (const Vesk::XmlAttribute& attribute : element.attributes()) {
        if (bytes::equal(attribute.name(), wanted))
            return &attribute;
    }
    return nullptr;
}

}  // namespace Sonalith
