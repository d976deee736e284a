#include "Findings.h"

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

void putPlace(Json& object, const std::string& file,
              const std::optional<LineIndex::Position>& position, JsonStrings& strings) {
    object["file"] = strings(file);
    object["line"] = position ? Json(position->line) : Json();
    object["column"] = position ? Json(position->column) : Json();
}

Json findingJson(const Finding& finding, JsonStrings& strings) {
    Json object;
    putPlace(object, finding.file, finding.position, strings);
    object["severity"] = severityName(finding.severity);
    object["code"] = finding.code ? Json(codeInfo(*finding.code).name) : Json();
    object["message"] = strings(finding.message);
    return object;
}

}  // namespace Sonalith::Tool
