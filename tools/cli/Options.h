// The options as data: one row per option with the commands that take it,
// its value's name, its help line and what it sets. The command line is read,
// and each command's --help and the man page are written, from this table.
#pragma once

#include <string>
#include <vector>

#include "cli/CommandTable.h"
#include "commands/Invocation.h"

namespace Sonalith::Tool {

struct OptionRow {
    const char* name;   // "--select"
    const char* value;  // its value's name, "CODES"; null for a flag
    // The commands that take it, by name, separated by spaces.
    const char* commands;
    const char* help;  // one or more lines, without the option's name
    // Sets it; raises UsageError for a value it does not take.
    void (*apply)(Invocation& invocation, const CommandRow& command, const std::string& value);
};

const std::vector<OptionRow>& optionTable();

// Whether the command takes the option.
bool takes(const OptionRow& option, const CommandRow& command);

// The row of the option of this name; null when there is none.
const OptionRow* findOption(const std::string& name);

}  // namespace Sonalith::Tool
