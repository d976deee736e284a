// The commands as data: one row per command with its usage, summary and
// details for --help and the man page, what it takes, and the function that
// runs it. The command line is read and the help is written from this table
// and the option table (Options.h).
#pragma once

#include <array>
#include <string_view>

#include "commands/Invocation.h"

namespace Sonalith::Tool {

enum class FileCount { kNone, kOne, kAny, kTwo };

struct CommandRow {
    const char* name;
    // The usage, which may hold a line break, and the summary, one or more
    // lines, beside the usage in the list of commands when it is short.
    const char* usage;
    const char* summary;
    // The command's own help: paragraphs of its behaviour and its exit
    // statuses, under the usage and summary.
    const char* details;
    FileCount files;
    bool json;      // takes --json
    bool criteria;  // takes the five criteria, --endpoint-type and --profile required
    int (*run)(const Invocation& invocation);
};

constexpr std::size_t kCommandCount = 9;

// In the order --help lists them.
const std::array<CommandRow, kCommandCount>& commandTable();

// The row of the command of this name; null when there is none.
const CommandRow* findCommand(std::string_view name);

}  // namespace Sonalith::Tool
