// What `info` shows of a tuning file beyond the header queries: its endpoints
// with their profiles, and how many constants and settings it holds.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "XmlElement.h"

namespace Sonalith::Tool {

struct EndpointSummary {
    // The attributes type, operating_mode, brand, model; none when missing.
    std::optional<std::string> type, operatingMode, brand, model;
    std::vector<std::optional<std::string>> profileTypes;  // of each profile child
};

struct Inventory {
    std::vector<EndpointSummary> endpoints;
    std::optional<std::string> frequency;  // the constant "frequency", as the library resolves it
    std::size_t constantCount = 0;         // distinct names, "frequency" included
    std::size_t settingCount = 0;          // children of the first setting element
};

Inventory takeInventory(const Vesk::XmlElement& root);

// The endpoint table: a header line, then one line per endpoint, columns
// padded to line up; a missing attribute shows as "-".
std::string endpointTable(const std::vector<EndpointSummary>& endpoints);

}  // namespace Sonalith::Tool
