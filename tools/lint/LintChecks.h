// The two halves of lint: what the reading passed over (from its notes), and
// what a host gets from the tree (from the library's rules).
#pragma once

#include <string>
#include <vector>

#include "Lint.h"
#include "Reading.h"

namespace Sonalith::Tool {

class LintFindings {
  public:
    void add(std::size_t offset, LintCode code, std::string message) {
        list.push_back({offset, code, std::move(message)});
    }
    std::vector<LintFinding> list;
};

// unquoted-attribute, text-after-child, content-after-root, early-end, cdata,
// entity-reference, duplicate-attribute.
void checkReading(const Reading& reading, LintFindings& findings);

// Every other code but parse-error: the root, its sections, the endpoints and
// profiles, the settings, the constants and the values a host receives.
void checkTuning(const Reading& reading, LintFindings& findings);

}  // namespace Sonalith::Tool
