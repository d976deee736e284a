// The elements a profile's text is made of, as renderProfile reads them: the
// profile's first block of each tuning name, in the text's order, and in each
// block its entries; an entry with children gives one item per child instead
// of a value of its own. Each of those elements is valued by its first
// attribute (valueSourceOf). A tool that explains a text walks the same way.
#pragma once

#include <string_view>

#include "Sections.h"
#include "ValueSource.h"
#include "XmlElement.h"

namespace Sonalith {

// visit(block, element, entry) for every element that gives a line or an item
// of profile's text, in the text's order; entry is the entry an item belongs
// to, null for an entry that gives a line.
template <class Visit>
void forEachValuedElement(const Vesk::XmlElement& profile, Visit visit) {
    for (const std::string_view name : kTuningBlocks) {
        const Vesk::XmlElement* block = profile.findChild(name);
        if (!block)
            continue;
        for (const Vesk::XmlElement& entry : block->children()) {
            if (!givesItems(entry)) {
                visit(*block, entry, static_cast<const Vesk::XmlElement*>(nullptr));
                continue;
            }
            for (const Vesk::XmlElement& item : entry.children())
                visit(*block, item, &entry);
        }
    }
}

}  // namespace Sonalith
