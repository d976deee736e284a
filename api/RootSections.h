// The children of a tuning file's root that the library reads, as a table:
// their names, and which of them count only once (the first of that name).
// The queries read them by these names; a tool that lists or checks the
// root's sections reads the same rows.
#pragma once

#include <array>
#include <string_view>

#include "XmlElement.h"

namespace Sonalith {

enum class RootSection { kFormatVersion, kEndpoint, kSetting, kConstant };

struct RootSectionInfo {
    RootSection section;
    std::string_view name;
    bool firstOnly;  // a second child of this name is never read
};

inline constexpr std::array<RootSectionInfo, 4> kRootSections = {{
    {RootSection::kFormatVersion, "xml_version", true},
    {RootSection::kEndpoint, "endpoint", false},
    {RootSection::kSetting, "setting", true},
    {RootSection::kConstant, "constant", true},
}};

// The row of a child of the root by its name, or null for one the library
// never reads.
inline const RootSectionInfo* rootSectionOf(const Vesk::XmlElement& child) {
    for (const RootSectionInfo& row : kRootSections) {
        if (child.name() == row.name)
            return &row;
    }
    return nullptr;
}

}  // namespace Sonalith
