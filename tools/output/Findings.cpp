#include "output/Findings.h"

namespace Sonalith::Tool {

std::string findingLine(const Finding& finding) {
    std::string line = finding.file;
    if (finding.position)
        line += ":" + std::to_string(finding.position->line) + ":" +
                std::to_string(finding.position->column);
    line += std::string(": ") + severityName(finding.severity) + ": " + finding.message;
    if (finding.code)
        line += std::string(" [") + codeInfo(*finding.code).name + "]";
    return line;
}

Json findingJson(const Finding& finding, JsonStrings& strings) {
    Json object;
    putPlace(object, finding.file, finding.position, strings);
    object["severity"] = severityName(finding.severity);
    object["code"] = finding.code ? Json(codeInfo(*finding.code).name) : Json();
    object["message"] = strings(finding.message);
    return object;
}

std::string lintText(const std::vector<Finding>& findings) {
    std::string text;
    for (const Finding& finding : findings)
        text += findingLine(finding) + "\n";
    return text;
}

Json lintJson(const std::vector<Finding>& findings, JsonStrings& strings) {
    Json list = Json::array();
    for (const Finding& finding : findings)
        list.push_back(findingJson(finding, strings));
    Json document;
    document["findings"] = std::move(list);
    return document;
}

}  // namespace Sonalith::Tool
