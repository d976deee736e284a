#include "output/DiffReport.h"

#include "host/HostView.h"
#include "source/ShownText.h"

namespace Sonalith::Tool {

namespace {

using Change = Difference::Change;

std::string whole(const std::string& value) {
    return '"' + shown(value, std::string::npos) + '"';
}

}  // namespace

std::string differenceLine(const Difference& d) {
    const char sign = d.change == Change::kAdded ? '+' : d.change == Change::kRemoved ? '-' : '~';
    std::string where;
    if (d.profile) {
        where = "profile " + profileLabel(*d.profile);
        if (!d.block.empty())
            where += " " + d.block;
        if (!d.entry.empty())
            where += " " + shown(d.entry, std::string::npos);
    } else {
        where = d.subject == "order" ? "settings" : d.subject;
        if (!d.entry.empty())
            where += " " + shown(d.entry, std::string::npos);
    }
    std::string line = std::string(1, sign) + " " + where;
    if (d.subject == "order")
        return line + ": the entries both files hold come in another order";
    if (d.subject == "block")
        return line + (d.change == Change::kAdded ? ": block added" : ": block removed");
    if (d.subject == "profile" || d.subject == "settings") {
        if (d.change == Change::kAdded)
            return line + (d.why.empty() ? "" : ": was null: " + d.why);
        return line + (d.why.empty() ? "" : ": now null: " + d.why);
    }
    if (d.change == Change::kChanged)
        return line + ": " + whole(*d.oldValue) + " -> " + whole(*d.newValue);
    return line + ": " + whole(d.change == Change::kAdded ? *d.newValue : *d.oldValue);
}

Json differenceJson(const Difference& d, JsonStrings& strings) {
    Json object;
    object["change"] = d.change == Change::kAdded     ? "added"
                       : d.change == Change::kRemoved ? "removed"
                                                      : "changed";
    object["subject"] = d.subject;
    if (d.profile) {
        Json profile;
        profile["endpoint_type"] = strings(d.profile->endpointType);
        profile["operating_mode"] = strings(d.profile->operatingMode);
        profile["brand"] = strings(d.profile->brand);
        profile["model"] = strings(d.profile->model);
        profile["profile"] = strings(d.profile->profileType);
        object["profile"] = std::move(profile);
    } else {
        object["profile"] = nullptr;
    }
    object["block"] = d.block.empty() ? Json() : strings(d.block);
    object["entry"] = d.entry.empty() ? Json() : strings(d.entry);
    object["old"] = strings(d.oldValue);
    object["new"] = strings(d.newValue);
    object["why"] = d.why.empty() ? Json() : strings(d.why);
    return object;
}

std::string diffText(const DiffReport& report) {
    std::string text;
    for (const Difference& difference : report.differences)
        text += differenceLine(difference) + "\n";
    return text;
}

Json diffJson(const DiffReport& report, JsonStrings& strings) {
    Json document;
    document["old"] = strings(report.oldFile);
    document["new"] = strings(report.newFile);
    Json list = Json::array();
    for (const Difference& difference : report.differences)
        list.push_back(differenceJson(difference, strings));
    document["differences"] = std::move(list);
    return document;
}

}  // namespace Sonalith::Tool
