/*
 * Turns an invocation into files to open, with nullopt standing for the built-in example, which
 * takes precedence over named files.
 */
#include "commands/Commands.h"

namespace Sonalith::Tool {

std::optional<std::string> singleFile(const Invocation& invocation) {
    if (invocation.example)
        return std::nullopt;
    // Throws std::out_of_range if no file was given.
    return invocation.files.at(0);
}

std::vector<std::optional<std::string>> filesOf(const Invocation& invocation) {
    if (invocation.example)
        return {std::nullopt};
    return std::vector<std::optional<std::string>>(invocation.files.begin(),
                                                   invocation.files.end());
}

}  // namespace Sonalith::Tool
