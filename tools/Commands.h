// The commands, and --help and --version. Each command lives in a file of its
// own (InfoCommand.cpp, LintCommand.cpp, ...).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "CommandLine.h"

namespace Sonalith::Tool {

// Runs the command: its result goes to stdout, a failure as one line to
// stderr. Returns the exit status.
int runCommand(const Invocation& invocation);

// The commands; each returns its exit status, or ends by throwing Failure.
int runInfo(const Invocation& invocation);
int runSettings(const Invocation& invocation);
int runTuning(const Invocation& invocation);
int runCheck(const Invocation& invocation);
int runLint(const Invocation& invocation);
int runDiff(const Invocation& invocation);
int runDump(const Invocation& invocation);

// The one file of a command that takes at most one; none for the example.
std::optional<std::string> singleFile(const Invocation& invocation);

// The files of check and lint: those given, or the example alone.
std::vector<std::optional<std::string>> filesOrExample(const Invocation& invocation);

}  // namespace Sonalith::Tool
