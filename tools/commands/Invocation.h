// What a command is asked to do: on which files, with which criteria, and
// in which form.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "config/LintRequest.h"
#include "host/TuningQuery.h"

namespace Sonalith::Tool {

// --format: text and json for every command that takes --json; the others
// for lint, as CI systems read them.
enum class OutputFormat { kText, kJson, kSarif, kGithub, kJunit, kGitlab };

struct Invocation {
    // At most one for info, settings, tuning and dump; exactly two (OLD, NEW)
    // for diff; any number for check and lint (folders too, for lint).
    std::vector<std::string> files;
    bool example = false;  // --example: the built-in example in place of FILE
    TuningQuery query;     // read by `tuning` only
    bool json = false;     // --json or --format json
    OutputFormat format = OutputFormat::kText;
    LintRequest lint;
    bool verbose = false;  // diff --verbose
    bool newFile = false;  // diff --new-file: a missing OLD or NEW is an absent file
    bool plain = false;    // dump --plain: LF line ends, a file that does not parse a note
};

}  // namespace Sonalith::Tool
