// The commands, each in a file of its own (InfoCommand.cpp, LintCommand.cpp,
// ...): each gathers what it reports, then prints it through its text or its
// JSON printer (output/).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "commands/Invocation.h"

namespace Sonalith::Tool {

// Each returns its exit status, or ends by throwing Failure.
int runInfo(const Invocation& invocation);
int runSettings(const Invocation& invocation);
int runTuning(const Invocation& invocation);
int runCheck(const Invocation& invocation);
int runLint(const Invocation& invocation);
int runDiff(const Invocation& invocation);
int runDump(const Invocation& invocation);
int runExample(const Invocation& invocation);

// The one file of a command that takes one; none for the example (--example).
std::optional<std::string> singleFile(const Invocation& invocation);

// The files of check: those given, or the example alone (--example).
std::vector<std::optional<std::string>> filesOf(const Invocation& invocation);

}  // namespace Sonalith::Tool
