// The tool's command line: which command, on which files, with which criteria.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "cli/CommandTable.h"
#include "commands/Invocation.h"

namespace Sonalith::Tool {

struct CommandLine {
    enum class Action { kHelp, kVersion, kManual, kCommand } action = Action::kHelp;
    // For kCommand; for kHelp, the command whose help is asked for, or null.
    const CommandRow* command = nullptr;
    Invocation invocation;
};

// A command line that makes no sense; what() says why, in one line.
class UsageError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Reads the arguments after the program name; raises UsageError.
CommandLine parseCommandLine(const std::vector<std::string>& arguments);

}  // namespace Sonalith::Tool
