/*
 * Summarises a tuning tree for display. takeInventory walks the root's children for endpoints and
 * their profiles, then takes the constants and settings through the library's own helpers;
 * endpointTable turns the endpoints into aligned text. Attributes are copied into strings, so the
 * endpoint list does not depend on the tree afterwards. Whether a host could select a listed
 * profile is not asked here.
 */
#include "host/Inventory.h"

#include <algorithm>
#include <array>

#include "ConstantTable.h"
#include "Sections.h"
#include "source/ShownText.h"

namespace Sonalith::Tool {

namespace {

using Vesk::XmlElement;

std::optional<std::string> attribute(const XmlElement& element, const char* name) {
    if (const Vesk::XmlAttribute* found = element.findAttribute(name))
        return std::string(found->value());
    return std::nullopt;
}

// Keeps a missing attribute apart from an empty one, which shows as two quotes.
std::string cell(const std::optional<std::string>& value) {
    if (!value)
        return "-";
    return value->empty() ? std::string("\"\"") : shown(*value);
}

// Width on a terminal: UTF-8 continuation bytes take no column.
std::size_t width(const std::string& text) {
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        // Counts the bytes that start a character: é is C3 A9 and only C3 counts, so it takes one
        // column.
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

}  // namespace

Inventory takeInventory(const XmlElement& root) {
    Inventory inventory;
    for (const XmlElement& child : root.children()) {
        if (!isEndpoint(child))
            continue;
        // The braces fill EndpointSummary by position, so their order must follow its fields.
        EndpointSummary endpoint{attribute(child, "type"),
                                 attribute(child, "operating_mode"),
                                 attribute(child, "brand"),
                                 attribute(child, "model"),
                                 {}};
        for (const XmlElement& profile : child.children()) {
            if (isProfile(profile))
                endpoint.profileTypes.push_back(attribute(profile, "type"));
        }
        inventory.endpoints.push_back(std::move(endpoint));
    }
    ConstantTable constants;
    buildConstantTable(root, constants);
    inventory.constantCount = constants.size();
    if (const auto found = constants.find("frequency"); found != constants.end())
        inventory.frequency = found->second;
    // Without a settings section the count stays 0.
    if (const XmlElement* setting = settingSection(root))
        inventory.settingCount = setting->childCount();
    return inventory;
}

std::string endpointTable(const std::vector<EndpointSummary>& endpoints) {
    using Row = std::array<std::string, 6>;
    // The titles are a row like the others, so a column is never narrower than its title.
    std::vector<Row> rows{{"#", "type", "operating_mode", "brand", "model", "profiles"}};
    for (std::size_t i = 0; i < endpoints.size(); ++i) {
        const EndpointSummary& e = endpoints[i];
        std::string profiles;
        for (const auto& type : e.profileTypes)
            profiles += (profiles.empty() ? "" : ", ") + cell(type);
        rows.push_back({std::to_string(i + 1), cell(e.type), cell(e.operatingMode), cell(e.brand),
                        cell(e.model), profiles.empty() ? "-" : profiles});
    }
    std::array<std::size_t, 6> widths{};
    for (const Row& row : rows) {
        for (std::size_t c = 0; c < row.size(); ++c)
            widths[c] = std::max(widths[c], width(row[c]));
    }
    std::string table;
    for (const Row& row : rows) {
        std::string line;
        for (std::size_t c = 0; c < row.size(); ++c) {
            line += row[c];
            // Two spaces separate the columns, and the last is not padded, so lines get no
            // trailing blanks. Under operating_mode, 14 wide, a one-column cell gets 14 - 1 + 2 =
            // 15 spaces. The subtraction cannot wrap, because widths holds the maximum over these
            // same rows.
            if (c + 1 < row.size())
                line.append(widths[c] - width(row[c]) + 2, ' ');
        }
        table += line + "\n";
    }
    return table;
}

}  // namespace Sonalith::Tool
