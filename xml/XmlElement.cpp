#include "XmlElement.h"

#include "TreeBuffer.h"

namespace Vesk {

void XmlElement::Deleter::operator()(const XmlElement* root) const noexcept {
    // Elements and attributes are trivially destructible: freeing the block is
    // the whole teardown.
    if (root)
        detail::TreeBuffer::release(root);
}

const XmlElement* XmlElement::findChild(std::string_view name) const {
    for (const XmlElement& child : children()) {
        if (child.name() == name)
            return &child;
    }
    return nullptr;
}

const XmlAttribute* XmlElement::findAttribute(std::string_view name) const {
    for (const XmlAttribute& attribute : attributes()) {
        if (attribute.name() == name)
            return &attribute;
    }
    return nullptr;
}

}  // namespace Vesk
