// lint's config file, sonalith.toml (or .sonalith.toml), in TOML:
//
//   [lint]
//   select = ["all"]                 # codes, groups, severities; default: those not opt-in
//   extend-select = ["xml-*"]
//   ignore = ["entity-reference"]
//   fail-on = "error"                # error, warning (the default) or note
//   own-elements = ["meta"]          # elements of the team's own, which the host ignores
//   include = ["*.xml"]              # what a folder's walk lints (the default)
//   exclude = ["generated/", "*.csproj"]
//
//   [lint.per-file-ignores]
//   "legacy/**" = ["unknown-element"]
//
// Globs are relative to the file's folder (Glob.h). An unknown table, key or
// code, or a value of the wrong type, is an error with its line.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "lint/LintCodes.h"

namespace Sonalith::Tool {

template <class T>
struct Located {
    T value;
    std::size_t line;
};

struct PerFileIgnore {
    std::string glob;
    std::vector<std::string> patterns;
    std::size_t line;
};

struct ConfigFile {
    std::string path;              // as shown in messages
    std::filesystem::path folder;  // globs are relative to it (absolute)
    using List = std::optional<Located<std::vector<std::string>>>;
    List select, extendSelect, ignore, ownElements, include, exclude;
    std::optional<Located<Severity>> failOn;
    std::vector<PerFileIgnore> perFileIgnores;
};

// The names lint looks for in each folder, in this order.
inline constexpr const char* kConfigNames[] = {"sonalith.toml", ".sonalith.toml"};

// Raises ConfigError (LintSettings.h) with "PATH:LINE: why".
ConfigFile readConfigFile(const std::filesystem::path& path, const std::string& shownPath);

}  // namespace Sonalith::Tool
