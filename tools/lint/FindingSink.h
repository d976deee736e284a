// Where a check puts its findings: a sink bound to the check's own code, so a
// check cannot emit another's. Only the run of the checks makes sinks.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Lint.h"

namespace Sonalith::Tool {

class FindingSink {
  public:
    // A finding of this sink's code at the byte offset; replacement is the
    // name its message suggests instead, if any.
    void add(std::size_t offset, std::string message,
             std::optional<std::string_view> replacement = std::nullopt) {
        list_.push_back({offset, code_, std::move(message),
                         replacement ? std::optional<std::string>(*replacement) : std::nullopt});
    }

  private:
    friend std::optional<std::vector<LintFinding>> lintBytes(std::string_view bytes,
                                                             const LintStop& stop);
    FindingSink(LintCode code, std::vector<LintFinding>& list) : code_(code), list_(list) {}

    const LintCode code_;
    std::vector<LintFinding>& list_;
};

}  // namespace Sonalith::Tool
