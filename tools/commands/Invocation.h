// What a command is asked to do: on which files, with which criteria, and
// in which form.
#pragma once

#include <string>
#include <vector>

#include "host/TuningQuery.h"

namespace Sonalith::Tool {

struct Invocation {
    // None: the built-in example. At most one for info, settings, tuning and
    // dump; exactly two (OLD, NEW) for diff; any number for check and lint.
    std::vector<std::string> files;
    TuningQuery query;     // read by `tuning` only
    bool json = false;     // --json: info, check, lint, diff and dump
    bool verbose = false;  // diff --verbose
    bool newFile = false;  // diff --new-file: a missing OLD or NEW is an absent file
    bool plain = false;    // dump --plain: LF line ends, a file that does not parse a note
};

}  // namespace Sonalith::Tool
