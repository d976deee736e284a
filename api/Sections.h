// The parts of a tuning file that the host queries read, by where they stand.
// Of the root's settings and constants only its first child of that name is
// read; a second is never looked at.
#pragma once

#include <array>
#include <string_view>

#include "XmlElement.h"

namespace Sonalith {

// The element whose children are the lines of ParseSettings, or null.
inline const Vesk::XmlElement* settingSection(const Vesk::XmlElement& root) {
    return root.findChild("setting");
}

// The element whose children define the constants, or null.
inline const Vesk::XmlElement* constantSection(const Vesk::XmlElement& root) {
    return root.findChild("constant");
}

// A child of the root that ParseTuningData selects among, and a child of it
// that it selects.
inline bool isEndpoint(const Vesk::XmlElement& element) {
    return element.name() == "endpoint";
}
inline bool isProfile(const Vesk::XmlElement& element) {
    return element.name() == "profile";
}

// The blocks of a profile that its text gives, in this order whatever the
// file's: the profile's first child of each name.
inline constexpr std::array<std::string_view, 2> kTuningBlocks = {"tuning-cp", "tuning-vlldp"};

inline bool isTuningBlock(const Vesk::XmlElement& element) {
    for (const std::string_view name : kTuningBlocks) {
        if (element.name() == name)
            return true;
    }
    return false;
}

}  // namespace Sonalith
