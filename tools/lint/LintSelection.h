// Which codes a run of lint reports: chosen by code name, by group (a prefix
// of names ending at a "-", such as "duplicate" for duplicate-section,
// duplicate-attribute and duplicate-setting, or written "duplicate-*"), by
// severity ("error", "warning", "note") or "all". Made for any code table:
// it reads the names, severities and opt-in flags of lintCodes() alone.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lint/LintCodes.h"

namespace Sonalith::Tool {

// The codes a pattern names, in table order; none when it names none. A
// severity names the codes of that severity that run by default; a name, a
// group and "all" name opt-in codes too.
std::optional<std::vector<LintCode>> codesNamed(std::string_view pattern);

// Why a pattern names no code, with "did you mean" when a name is close.
std::string unknownPattern(std::string_view pattern);

// Checks each pattern; returns the message of unknownPattern for the first
// that names no code, or empty.
std::string firstUnknownPattern(const std::vector<std::string>& patterns);

class CodeSelection {
  public:
    // Every code that is not opt-in.
    CodeSelection();

    // Only the codes the patterns name (raises std::invalid_argument with
    // unknownPattern's message for one that names none).
    void select(const std::vector<std::string>& patterns);
    // The codes the patterns name as well.
    void extend(const std::vector<std::string>& patterns);
    // Not the codes the patterns name.
    void ignore(const std::vector<std::string>& patterns);

    // parse-error always: a file that does not open never passes.
    bool enabled(LintCode code) const;

  private:
    // The codes the patterns name, on or off.
    void turn(const std::vector<std::string>& patterns, bool on);

    std::array<bool, kLintCodeCount> on_{};
};

// The severity of the word ("error", "warning", "note"); none for another.
std::optional<Severity> severityNamed(std::string_view word);

// A comma-separated list of patterns, each trimmed; empty items dropped.
std::vector<std::string> splitPatterns(std::string_view list);

}  // namespace Sonalith::Tool
