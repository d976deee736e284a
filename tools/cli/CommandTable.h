// The commands as data: one row per command with its usage and summary for
// --help, what it takes, and the function that runs it. The command line is
// read and --help is written from this table alone.
#pragma once

#include <array>
#include <string_view>

#include "commands/Invocation.h"

namespace Sonalith::Tool {

enum class FileCount { kNone, kAtMostOne, kAny, kTwo };

struct CommandRow {
    const char* name;
    // --help's lines for the command: the usage, which may hold a line break,
    // and the summary, one or more lines, beside the usage when it is short.
    const char* usage;
    const char* summary;
    FileCount files;
    bool json;      // takes --json
    bool criteria;  // takes the five criteria, --endpoint-type and --profile required
    int (*run)(const Invocation& invocation);
};

// In the order --help lists them.
const std::array<CommandRow, 8>& commandTable();

// The row of the command of this name; null when there is none.
const CommandRow* findCommand(std::string_view name);

}  // namespace Sonalith::Tool
