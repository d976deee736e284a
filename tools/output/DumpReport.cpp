/*
 * Turns a filled DumpReport into text or into a JSON object. dumpText first settles the two cases
 * that replace the whole report, then prints the header, the settings and one section per profile,
 * sending the tuning texts through hostText. dumpJson passes its texts through the caller's
 * JsonStrings and does not look at plain, so CR LF line ends stay as they are there.
 */
#include "output/DumpReport.h"

#include <algorithm>

#include "output/CriteriaJson.h"

namespace Sonalith::Tool {

namespace {

// Pads the label to 16 columns, so "brand" gets 11 spaces. The subtraction is unsigned, so a label
// must not be longer than 16 characters.
std::string headerLine(const char* label, const std::optional<std::string>& value) {
    std::string line(label);
    line.append(16 - line.size(), ' ');
    return line + (value ? *value : std::string("(none)")) + "\n";
}

// A text as a host reads it; with plain, its CR LF line ends as LF.
std::string hostText(const std::string& text, bool plain) {
    if (!plain)
        return text;
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Only a CR directly before an LF goes, so a lone CR stays and CR CR LF becomes CR LF.
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n'))
            out += text[i];
    }
    return out;
}

// "operating_mode, brand, operating_mode+brand": each wider call by what it leaves empty.
// All of the choices of some criteria: "any of brand, model".
std::string choices(const std::vector<std::vector<std::string_view>>& calls) {
    std::vector<std::string_view> named;
    for (const auto& names : calls) {
        for (const std::string_view name : names) {
            if (std::find(named.begin(), named.end(), name) == named.end())
                named.push_back(name);
        }
    }
    std::string text;
    // n names have 2^n - 1 non-empty combinations, so that many distinct calls cover them all:
    // brand, model and brand+model are 3 calls, 3 + 1 = 4, which gives "any of brand, model". With
    // brand and brand+model alone, 3 is not 4 and the calls are listed one by one.
    if (calls.size() + 1 == (std::size_t(1) << named.size())) {
        for (const std::string_view name : named)
            text += (text.empty() ? "" : ", ") + std::string(name);
        return "any of " + text;
    }
    for (const auto& names : calls) {
        text += text.empty() ? "" : ", ";
        for (std::size_t i = 0; i < names.size(); ++i)
            text += (i ? "+" : "") + std::string(names[i]);
    }
    return text;
}

}  // namespace

std::string dumpText(const DumpReport& report) {
    if (report.unreadable)
        return "the host gets nothing: " + *report.unreadable + "\n";
    // otherBytes must be set whenever otherRoot is, as it is read without a check.
    if (report.otherRoot) {
        std::string bytes = hostText(*report.otherBytes, true);
        if (!bytes.empty() && bytes.back() != '\n')
            bytes += '\n';
        return "not a tuning file: the root element is " + *report.otherRoot +
               ", not device_data; the file as it is:\n" + bytes;
    }
    std::string text = headerLine("format version", report.header.formatVersion);
    text += headerLine("brand", report.header.brand);
    text += headerLine("model", report.header.model);
    text += "\nsettings\n";
    text +=
        report.settings ? hostText(*report.settings, report.plain) + "\n" : std::string("(null)\n");
    for (const DumpedProfile& p : report.profiles) {
        text += "\ntuning " + tuningOptions(p.criteria) + "\n";
        // Without calls, choices would return a bare "any of ", as 0 + 1 equals 2^0.
        if (!p.alsoLeftEmpty.empty())
            text += "also selected leaving empty: " + choices(p.alsoLeftEmpty) + "\n";
        text += p.text ? hostText(*p.text, report.plain) + "\n" : "(null: " + p.why + ")\n";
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
        Json object = criteriaJson(p.criteria, strings);
        object["text"] = strings(p.text);
        object["why"] = p.text ? Json() : strings(p.why);
        Json wider = Json::array();
        for (const auto& names : p.alsoLeftEmpty) {
            Json left = Json::array();
            for (const std::string_view name : names)
                left.push_back(std::string(name));
            wider.push_back(std::move(left));
        }
        object["also_left_empty"] = std::move(wider);
        list.push_back(std::move(object));
    }
    out["profiles"] = std::move(list);
    return out;
}

}  // namespace Sonalith::Tool
