// lint's options as the command line gives them; a config file may add to
// them (LintSettings.h).
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace Sonalith::Tool {

struct LintRequest {
    std::optional<std::vector<std::string>> select;  // --select: replaces the config's
    std::vector<std::string> extendSelect;           // --extend-select
    std::vector<std::string> ignore;                 // --ignore: adds to the config's
    std::optional<std::string> failOn;               // --fail-on error|warning|note
    std::optional<std::string> config;               // --config FILE
    bool isolated = false;                           // --isolated: no config file
    bool quiet = false;                              // --quiet: no summary
    bool fix = false;                                // --fix: write the fixes
    bool diff = false;                               // --diff: show them
    bool showSettings = false;                       // --show-settings FILE
    bool skipOtherRoots = false;                     // --skip-non-tuning
};

}  // namespace Sonalith::Tool
