/*
 * Prints an InfoReport as aligned text or as JSON. Both printers read the same header values and
 * inventory, but the text gives the endpoints as a table and the counts as words in a line, while
 * the JSON nests one object per endpoint and keeps the counts as numbers. Values in the text's
 * label lines go through shown, and strings in the JSON go through JsonStrings, which counts the
 * bytes it replaces.
 */
#include "output/InfoReport.h"

#include "source/ShownText.h"

namespace Sonalith::Tool {

namespace {

// Values start in column 17: "model" is followed by 11 spaces. Labels must stay within 16
// characters, because the subtraction is unsigned.
std::string infoLine(const char* label, const std::optional<std::string>& value) {
    std::string line(label);
    line.append(16 - line.size(), ' ');
    return line + (value ? shown(*value) : std::string("(none)")) + "\n";
}

}  // namespace

std::string infoText(const InfoReport& report) {
    const HeaderValues& header = report.header;
    const Inventory& inventory = report.inventory;
    std::string text = infoLine("format version", header.formatVersion);
    text += infoLine("brand", header.brand);
    text += infoLine("model", header.model);
    text += infoLine("frequency", inventory.frequency);
    text += infoLine("constants", std::to_string(inventory.constantCount));
    text += infoLine("settings", std::to_string(inventory.settingCount));
    text += infoLine("endpoints", std::to_string(inventory.endpoints.size()));
    // With no endpoints the text ends at the line with the count 0, without a blank line or table.
    if (!inventory.endpoints.empty())
        text += "\n" + endpointTable(inventory.endpoints);
    return text;
}

Json infoJson(const InfoReport& report, JsonStrings& strings) {
    const HeaderValues& header = report.header;
    const Inventory& inventory = report.inventory;
    Json document;
    document["file"] = strings(report.file);
    document["format_version"] = strings(header.formatVersion);
    document["brand"] = strings(header.brand);
    document["model"] = strings(header.model);
    document["frequency"] = strings(inventory.frequency);
    document["constants"] = inventory.constantCount;
    document["settings"] = inventory.settingCount;
    // Made an array up front, so a file without endpoints gives [] and not null.
    Json endpoints = Json::array();
    for (const EndpointSummary& e : inventory.endpoints) {
        Json endpoint;
        endpoint["type"] = strings(e.type);
        endpoint["operating_mode"] = strings(e.operatingMode);
        endpoint["brand"] = strings(e.brand);
        endpoint["model"] = strings(e.model);
        Json profiles = Json::array();
        for (const auto& type : e.profileTypes)
            profiles.push_back(strings(type));
        endpoint["profiles"] = std::move(profiles);
        endpoints.push_back(std::move(endpoint));
    }
    document["endpoints"] = std::move(endpoints);
    return document;
}

}  // namespace Sonalith::Tool
