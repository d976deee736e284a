// Runs what the command line asks for: a command, --help or --version; the
// result goes to stdout, a failure as its lines to stderr (or, with --json,
// as a JSON document to stdout).
#pragma once

#include "cli/CommandLine.h"

namespace Sonalith::Tool {

// Returns the exit status.
int runCommand(const CommandLine& line);

}  // namespace Sonalith::Tool
