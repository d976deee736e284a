// check's report: for each file, ok or the failure that stops it, and the two
// printers.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "output/Failure.h"
#include "output/Json.h"

namespace Sonalith::Tool {

struct CheckedFile {
    std::string file;                // as named in messages
    std::optional<Failure> failure;  // none: ok
};

// In the order of the command line.
struct CheckReport {
    std::vector<CheckedFile> files;
};

// For each file in turn, its failure's lines on stderr or its "ok" on stdout
// ("FILE: ok" when there are several files).
void writeCheckText(const CheckReport& report);
// {"files": [{failureJson... or "file", "ok", "status"}]}.
Json checkJson(const CheckReport& report, JsonStrings& strings);

}  // namespace Sonalith::Tool
