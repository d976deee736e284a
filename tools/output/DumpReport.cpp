#include "DumpReport.h"

namespace Sonalith::Tool {

namespace {

// A criterion as a shell word, so that the line can be pasted after
// `sonalith tuning`.
std::string shellWord(const std::string& text) {
    const bool plain = !text.empty() && text.find_first_not_of(
                                            "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
                                            "0123456789_.,:/@%+=-") == std::string::npos;
    if (plain)
        return text;
    std::string word = "'";
    for (char c : text)
        word += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return word + "'";
}

std::string optionsOf(const TuningQuery& q) {
    return "--endpoint-type " + shellWord(q.endpointType) + " --operating-mode " +
           shellWord(q.operatingMode) + " --brand " + shellWord(q.brand) + " --model " +
           shellWord(q.model) + " --profile " + shellWord(q.profileType);
}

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
        text += "\ntuning " + optionsOf(p.criteria) + "\n";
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
