// lint's findings on one file's bytes: what parses but is lost, unreachable
// or fails at the host, each at the first byte of the construct it is about.
#pragma once

#include <cstddef>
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
};

// In document order. A file that does not open gives one parse-error finding,
// with the reader's message and a hint for the common causes.
std::vector<LintFinding> lintBytes(std::string_view bytes);

}  // namespace Sonalith::Tool
