// Where a check puts its findings: a sink bound to the check's own code, so a
// check cannot emit another's. Only the run of the checks makes sinks.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lint/Lint.h"

namespace Sonalith::Tool {

class FindingSink {
  public:
    // A finding of this sink's code at the byte offset; replacement is the
    // name its message suggests instead, if any. The check may add its span,
    // related places and fixes to the finding returned, until its next add.
    LintFinding& add(std::size_t offset, std::string message,
                     std::optional<std::string_view> replacement = std::nullopt) {
        LintFinding& finding = list_.emplace_back();
        finding.offset = offset;
        finding.code = code_;
        finding.message = std::move(message);
        if (replacement)
            finding.replacement = std::string(*replacement);
        return finding;
    }

  private:
    friend std::optional<std::vector<LintFinding>> lintReading(const Reading& reading,
                                                               const LintStop& stop,
                                                               const LintSelection& selected);
    FindingSink(LintCode code, std::vector<LintFinding>& list) : code_(code), list_(list) {}

    const LintCode code_;
    std::vector<LintFinding>& list_;
};

}  // namespace Sonalith::Tool
