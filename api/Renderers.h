// The texts that ParseSettings and ParseTuningData return, rendered from a tree.
#pragma once

#include <optional>

#include "ConstantTable.h"
#include "OutputBuffer.h"
#include "Selection.h"

namespace Vesk {
class XmlElement;
}

namespace Sonalith {

// The lines "name=value" of the children of root's first "setting" element.
OutputBuffer renderSettings(const Vesk::XmlElement& root);

// Appends an empty line (when the text is not empty), the header "[" + the
// block's name + "] :", and one line per child of block. Raises std::out_of_range
// for a "preset" that names no constant of table.
void renderPresets(const Vesk::XmlElement& block, OutputBuffer& buffer, const ConstantTable& table);

// Selects the endpoint and profile and renders the "frequency" line and both
// tuning blocks; nothing when no endpoint and profile fit, or when a constant
// the text needs is missing.
std::optional<OutputBuffer> renderTuningProfile(const Vesk::XmlElement& root,
                                                const TuningCriteria& criteria,
                                                const ConstantTable& table);
// The same selection by an index of the tree's profiles, for criteria as views
// ordered as kCriteria.
std::optional<OutputBuffer> renderTuningProfile(const ProfileIndex& index,
                                                const std::array<std::string_view, 5>& criteria,
                                                const ConstantTable& table);

}  // namespace Sonalith
