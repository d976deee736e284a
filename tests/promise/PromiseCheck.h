// The workbench's promise on one generated file: where the library's texts
// differ from what was meant, lint reports a warning or an error near a
// mistake of the file; where lint warns, such a difference exists; and a file
// a standard XML reader would not read as meant gives some finding once the
// opt-in codes are selected.
#pragma once

#include <string>
#include <vector>

#include "promise/TuningGenerator.h"

namespace testing_promise {

struct PromiseOutcome {
    std::string difference;              // the first one; empty when none
    bool warned = false;                 // a warning or error, by default selection
    bool warnedNear = false;             // one of them near a mistake made
    std::vector<std::string> unfounded;  // warning codes where no difference is
    bool rejectedSilently = false;       // an XML-invalid file, no finding with every code
    std::string findings;                // lint's findings, for a message
    bool missed() const { return !difference.empty() && !warned; }
    bool far() const { return !difference.empty() && warned && !warnedNear; }
};

// path: a scratch file the check may write the bytes to.
PromiseOutcome checkPromise(const GeneratedFile& file, const std::string& path);

}  // namespace testing_promise
