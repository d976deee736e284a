// dump's report: the header values, the settings text and every profile a
// host can select with its text or why it gives null, and the two printers.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/TuningQuery.h"
#include "output/HeaderValues.h"
#include "output/Json.h"

namespace Sonalith::Tool {

struct DumpedProfile {
    TuningQuery criteria;             // that select it
    std::optional<std::string> text;  // none: ParseTuningData gives null
    std::string why;                  // then: the reason
    // The wider calls that select it too: for each, the criteria they leave
    // empty ("operating_mode", "brand", "model"), narrowest first. Every call
    // that gives a text is one of these or a profile's own.
    std::vector<std::vector<std::string_view>> alsoLeftEmpty;
};

struct DumpReport {
    std::string file;  // as named in messages
    HeaderValues header;
    std::optional<std::string> settings;  // none: ParseSettings gives null
    std::vector<DumpedProfile> profiles;
    bool plain = false;  // --plain: LF line ends
    // --plain, a file that does not parse: what the reader says, in place of the rest.
    std::optional<std::string> unreadable;
    // --plain, an XML file of another root element: its name and the file's
    // bytes, shown as they are, so that git diff shows what changed in it.
    std::optional<std::string> otherRoot, otherBytes;
};

// The header lines, then each text byte for byte with a line break after it,
// a profile's under the `tuning` options that select it and a line with the
// wider calls that select it too; with plain, each CR LF of a text as LF.
std::string dumpText(const DumpReport& report);
// {"file", "format_version", "brand", "model", "settings", "profiles"}.
Json dumpJson(const DumpReport& report, JsonStrings& strings);

}  // namespace Sonalith::Tool
