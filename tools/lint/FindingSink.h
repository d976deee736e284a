// Where a check puts its findings: a sink bound to the check's own code, so a
// check cannot emit another's. Only the run of the checks makes sinks.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "Lint.h"

namespace Sonalith::Tool {

class FindingSink {
  public:
    // A finding of this sink's code at the byte offset.
    void add(std::size_t offset, std::string message) {
        list_.push_back({offset, code_, std::move(message)});
    }

  private:
    friend std::vector<LintFinding> lintBytes(std::string_view bytes);
    FindingSink(LintCode code, std::vector<LintFinding>& list) : code_(code), list_(list) {}

    const LintCode code_;
    std::vector<LintFinding>& list_;
};

}  // namespace Sonalith::Tool
