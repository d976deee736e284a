// sonalith info: the header values as the exports write them, and a summary
// of the file's constants, settings and endpoints.
#include "CommandSupport.h"
#include "Commands.h"
#include "Inventory.h"
#include "Json.h"
#include "Messages.h"

namespace Sonalith::Tool {

namespace {

// Pads the label to 16 columns so that the values line up: "brand" has 5 bytes and gets 11 spaces.
// The subtraction is unsigned, so a label must not be longer than 16 bytes. A value that is absent
// prints as "(none)", while an empty one goes through shown() like any other.
std::string infoLine(const char* label, const std::optional<std::string>& value) {
    std::string line(label);
    line.append(16 - line.size(), ' ');
    return line + (value ? shown(*value) : std::string("(none)")) + "\n";
}

void writeText(const HeaderValues& header, const Inventory& inventory) {
    std::string text = infoLine("format version", header.formatVersion);
    text += infoLine("brand", header.brand);
    text += infoLine("model", header.model);
    text += infoLine("frequency", inventory.frequency);
    // The counts go through the same optional parameter as the header values, but as they are
    // strings by then, they never print as "(none)".
    text += infoLine("constants", std::to_string(inventory.constantCount));
    text += infoLine("settings", std::to_string(inventory.settingCount));
    text += infoLine("endpoints", std::to_string(inventory.endpoints.size()));
    if (!inventory.endpoints.empty())
        text += "\n" + endpointTable(inventory.endpoints);
    writeResult(text);
}

void writeJsonInfo(const std::string& file, const HeaderValues& header,
                   const Inventory& inventory) {
    JsonStrings strings;
    Json document;
    document["file"] = strings(file);
    document["format_version"] = strings(header.formatVersion);
    document["brand"] = strings(header.brand);
    document["model"] = strings(header.model);
    document["frequency"] = strings(inventory.frequency);
    document["constants"] = inventory.constantCount;
    document["settings"] = inventory.settingCount;
    // Made an array at once, so that a file without endpoints still gets an empty list under the
    // key.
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
    // The converter that took every text above goes along with the document, so a text added to
    // this function should pass through it too.
    writeJson(std::move(document), strings);
}

}  // namespace

int runInfo(const Invocation& invocation) {
    TuningSource source(singleFile(invocation));
    const Document document = readOrFail(source);
    // A reference to what document.root points to, so document has to stay alive while root is
    // used. The root is checked before the header and the inventory are taken from it, and output
    // starts only when both are complete: an exception on the way leaves nothing half written.
    const Vesk::XmlElement& root = *document.root;
    requireTuningRoot(source, root);
    const HeaderValues header = headerValues(source, root);
    const Inventory inventory = takeInventory(root);
    if (invocation.json)
        writeJsonInfo(source.name(), header, inventory);
    else
        writeText(header, inventory);
    return kSuccess;
}

}  // namespace Sonalith::Tool
