// The tool's command line: which command, on which file, with which criteria.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace Sonalith::Tool {

enum class Command { kHelp, kVersion, kInfo, kSettings, kTuning, kCheck };

// What `tuning` asks ParseTuningData for; an empty criterion matches any value.
struct TuningQuery {
    std::string endpointType;
    std::string operatingMode;
    std::string brand;
    std::string model;
    std::string profileType;
};

struct Invocation {
    Command command = Command::kHelp;
    std::optional<std::string> file;  // none: the built-in example
    TuningQuery query;                // read by `tuning` only
};

// A command line that makes no sense; what() says why, in one line.
class UsageError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Reads the arguments after the program name; raises UsageError.
Invocation parseCommandLine(const std::vector<std::string>& arguments);

// The text of --help.
const char* helpText();

}  // namespace Sonalith::Tool
