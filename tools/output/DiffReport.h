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
    bool verbose = false;  // --verbose: each line's lines, a constant's entries, a group's calls
};

// "~ WHAT: OLD -> NEW", "+ WHAT: NEW", "- WHAT: OLD"; values whole, quoted,
// control bytes shown as escapes.
std::string differenceLine(const Difference& difference);

// {"change", "subject", "profile", "block", "entry", "old", "new", "why",
// "old_line", "new_line", "calls", and for a selection "selected", for a
// constant "effects"}.
Json differenceJson(const Difference& difference, JsonStrings& strings);

// One differenceLine per difference, each ended by a line break; with
// verbose, the lines in each file after it, and below it the other calls it
// stands for and the entries a constant changes.
std::string diffText(const DiffReport& report);
// {"old", "new", "differences": [differenceJson...]}.
Json diffJson(const DiffReport& report, JsonStrings& strings);

}  // namespace Sonalith::Tool
