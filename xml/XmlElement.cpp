#include "XmlElement.h"

#include "Arena.h"

namespace Vesk {

void XmlElement::Deleter::operator()(const XmlElement* root) const noexcept {
    // Elements and attributes are trivially destructible: freeing the blocks is
    // the whole teardown.
    detail::Arena::freeFromFirst(root);
}

const XmlElement* XmlElement::findChild(std::string_view name) const {
    for (const XmlElement* child = firstChild_; child; child = child->next_) {
        if (child->name() == name)
            return child;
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
