// A command's report to stdout, through its text printer or, with --json, its
// JSON printer.
#pragma once

#include <string>

#include "output/Console.h"
#include "output/Json.h"

namespace Sonalith::Tool {

template <class Report>
void writeReport(const Report& report, bool json, std::string (*text)(const Report&),
                 Json (*toJson)(const Report&, JsonStrings&)) {
    if (json) {
        JsonStrings strings;
        writeJson(toJson(report, strings), strings);
    } else {
        writeResult(text(report));
    }
}

}  // namespace Sonalith::Tool
