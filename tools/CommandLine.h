// The tool's command line: which command, on which files, with which criteria.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "Renderers.h"

namespace Sonalith::Tool {

enum class Command { kHelp, kVersion, kInfo, kSettings, kTuning, kCheck, kLint, kDiff, kDump };

// What `tuning` asks ParseTuningData for; an empty operating mode, brand or
// model matches any value.
using TuningQuery = TuningCriteria;

struct Invocation {
    Command command = Command::kHelp;
    // None: the built-in example. At most one for info, settings, tuning and
    // dump; exactly two (OLD, NEW) for diff; any number for check and lint.
    std::vector<std::string> files;
    TuningQuery query;  // read by `tuning` only
    bool json = false;  // --json: info, check, lint, diff and dump
};

// A command line that makes no sense; what() says why, in one line.
class UsageError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Reads the arguments after the program name; raises UsageError.
Invocation parseCommandLine(const std::vector<std::string>& arguments);

// The text of --help, with the table of lint codes.
std::string helpText();

}  // namespace Sonalith::Tool
