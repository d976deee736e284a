// The lines where some elements of a tree stand in the file it was read from,
// found only for the elements asked about: the tree keeps no positions, so
// the file is read once more, counting elements, which costs nothing while
// no element is asked about (a diff without differences).
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "XmlElement.h"

namespace Sonalith::Tool {

class ElementLines {
  public:
    ElementLines() = default;
    // root was read from bytes by the library's reader; null elements are
    // passed over.
    ElementLines(std::string_view bytes, const Vesk::XmlElement& root,
                 std::vector<const Vesk::XmlElement*> wanted);
    // The line of the element's '<', from 1; none for an element not asked about.
    std::optional<std::size_t> lineOf(const Vesk::XmlElement* element) const;

  private:
    std::unordered_map<const Vesk::XmlElement*, std::size_t> lines_;
};

}  // namespace Sonalith::Tool
