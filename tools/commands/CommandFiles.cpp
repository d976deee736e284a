#include "commands/Commands.h"

namespace Sonalith::Tool {

std::optional<std::string> singleFile(const Invocation& invocation) {
    if (invocation.files.empty())
        return std::nullopt;
    return invocation.files.front();
}

std::vector<std::optional<std::string>> filesOrExample(const Invocation& invocation) {
    std::vector<std::optional<std::string>> files(invocation.files.begin(), invocation.files.end());
    if (files.empty())
        files.emplace_back();
    return files;
}

}  // namespace Sonalith::Tool
