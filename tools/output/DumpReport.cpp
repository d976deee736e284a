#include "output/DumpReport.h"

#include "host/TuningOptions.h"

namespace Sonalith::Tool {

namespace {

std::string headerLine(const char* label, const std::optional<std::string>& value) {
    std::string line(label);
    line.append(16 - line.size(), ' ');
    return line + (value ? *value : std::string("(none)")) + "\n";
}

}  // namespace

std::string dumpText(const DumpReport& report) {
    std::string text = headerLine("format version", report.header.formatVersion);
    text += headerLine("brand", report.header.brand);
    text += headerLine("model", report.header.model);
    text += "\nsettings\n";
    text += report.settings ? *report.settings + "\n" : std::string("(null)\n");
    for (const DumpedProfile& p : report.profiles) {
        text += "\ntuning " + tuningOptions(p.criteria) + "\n";
        text += p.text ? *p.text + "\n" : "(null: " + p.why + ")\n";
    }
    return text;
}

Json dumpJson(const DumpReport& report, JsonStrings& strings) {
    Json out;
    out["file"] = strings(report.file);
    out["format_version"] = strings(report.header.formatVersion);
    out["brand"] = strings(report.header.brand);
    out["model"] = strings(report.header.model);
    out["settings"] = strings(report.settings);
    Json list = Json::array();
    for (const DumpedProfile& p : report.profiles) {
        Json object;
        object["endpoint_type"] = strings(p.criteria.endpointType);
        object["operating_mode"] = strings(p.criteria.operatingMode);
        object["brand"] = strings(p.criteria.brand);
        object["model"] = strings(p.criteria.model);
        object["profile"] = strings(p.criteria.profileType);
        object["text"] = strings(p.text);
        object["why"] = p.text ? Json() : strings(p.why);
        list.push_back(std::move(object));
    }
    out["profiles"] = std::move(list);
    return out;
}

}  // namespace Sonalith::Tool
