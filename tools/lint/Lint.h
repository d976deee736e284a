// lint's findings on one file's bytes: what parses but is lost, unreachable
// or fails at the host, each at the first byte of the construct it is about.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "LintCodes.h"

namespace Sonalith::Tool {

struct LintFinding {
    std::optional<std::size_t> offset;  // none only for a file the reader refused outright
    LintCode code;
    std::string message;
    // The name the message suggests writing instead ("did you mean"), for
    // front-ends that offer the change; none where it suggests nothing.
    std::optional<std::string> replacement;
};

// In document order. A file that does not open gives one parse-error finding,
// with the reader's message and a hint for the common causes.
std::vector<LintFinding> lintBytes(std::string_view bytes);

// Asked every few thousand elements while the file is read, then before each
// check: true when the findings are no longer wanted (a newer text came), so
// that work on a large file stops early.
using LintStop = std::function<bool()>;

// The same, or none once stop says true.
std::optional<std::vector<LintFinding>> lintBytes(std::string_view bytes, const LintStop& stop);

}  // namespace Sonalith::Tool
