// dump's report: the header values, the settings text and every profile a
// host can select with its text or why it gives null, and the two printers.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "host/TuningQuery.h"
#include "output/HeaderValues.h"
#include "output/Json.h"

namespace Sonalith::Tool {

struct DumpedProfile {
    TuningQuery criteria;             // that select it
    std::optional<std::string> text;  // none: ParseTuningData gives null
    std::string why;                  // then: the reason
};

struct DumpReport {
    std::string file;  // as named in messages
    HeaderValues header;
    std::optional<std::string> settings;  // none: ParseSettings gives null
    std::vector<DumpedProfile> profiles;
};

// The header lines, then each text byte for byte with a line break after it,
// a profile's under the `tuning` options that select it.
std::string dumpText(const DumpReport& report);
// {"file", "format_version", "brand", "model", "settings", "profiles"}.
Json dumpJson(const DumpReport& report, JsonStrings& strings);

}  // namespace Sonalith::Tool
