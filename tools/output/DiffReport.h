// diff's differences, and the two printers: one line per difference, and the
// JSON document with the same fields.
#pragma once

#include <string>
#include <vector>

#include "host/HostDiff.h"
#include "output/Json.h"

namespace Sonalith::Tool {

struct DiffReport {
    std::string oldFile, newFile;  // as named in messages
    std::vector<Difference> differences;
};

// "~ WHAT: OLD -> NEW", "+ WHAT: NEW", "- WHAT: OLD"; values whole, quoted,
// control bytes shown as escapes.
std::string differenceLine(const Difference& difference);

// {"change", "subject", "profile", "block", "entry", "old", "new", "why"}.
Json differenceJson(const Difference& difference, JsonStrings& strings);

// One differenceLine per difference, each ended by a line break.
std::string diffText(const DiffReport& report);
// {"old", "new", "differences": [differenceJson...]}.
Json diffJson(const DiffReport& report, JsonStrings& strings);

}  // namespace Sonalith::Tool
