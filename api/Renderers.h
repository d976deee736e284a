// The texts that ParseSettings and ParseTuningData return, rendered from a tree.
#pragma once

#include <optional>
#include <string>

#include "ConstantTable.h"
#include "OutputBuffer.h"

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

// What the host asks ParseTuningData for.
struct TuningCriteria {
    std::string endpointType;
    std::string operatingMode;  // empty: any
    std::string brand;          // empty: any
    std::string model;          // empty: any
    std::string profileType;
};

// An endpoint and one of its profiles.
struct ProfileSelection {
    const Vesk::XmlElement* endpoint;
    const Vesk::XmlElement* profile;
};

// What ParseTuningData renders for criteria: the first endpoint, in document
// order, whose type equals the endpoint type and whose operating mode, brand
// and model equal theirs (an empty one matches any value, never a missing
// attribute), and in it the first profile of the profile type; nothing when
// no endpoint and profile fit.
std::optional<ProfileSelection> selectProfile(const Vesk::XmlElement& root,
                                              const TuningCriteria& criteria);

// Selects the endpoint and profile and renders the "frequency" line and both
// tuning blocks; nothing when no endpoint and profile fit.
std::optional<OutputBuffer> renderTuningProfile(const Vesk::XmlElement& root,
                                                const TuningCriteria& criteria,
                                                const ConstantTable& table);

}  // namespace Sonalith
