// The four commands, and --help and --version.
#pragma once

#include "CommandLine.h"

namespace Sonalith::Tool {

// Runs the command: its result goes to stdout, a failure as one line to
// stderr. Returns the exit status.
int runCommand(const Invocation& invocation);

}  // namespace Sonalith::Tool
