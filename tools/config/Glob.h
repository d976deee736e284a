// Globs of config files, as .gitignore writes them: "*" any bytes but "/",
// "?" one byte but "/", "**" any folders; a pattern without "/" matches the
// last part of a path (a file's or a folder's name) at any depth, one with
// "/" the whole path from the config file's folder. A trailing "/" is
// dropped.
#pragma once

#include <string_view>

namespace Sonalith::Tool {

// path: relative, its parts separated by "/".
bool globMatches(std::string_view pattern, std::string_view path);

}  // namespace Sonalith::Tool
