// lint's findings on one file's bytes: what parses but is lost, unreachable
// or fails at the host, each at the first byte of the construct it is about.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lint/LintCodes.h"
#include "source/Reading.h"

namespace Sonalith::Tool {

// One change to the file's bytes: the length bytes at offset become text.
struct LintEdit {
    std::size_t offset;
    std::size_t length;
    std::string text;
};

// A change lint is sure of, as an editor offers it and `lint --fix` applies it:
// a title and its edits, which do not overlap and stand in order of offset.
struct LintFix {
    std::string title;
    std::vector<LintEdit> edits;
};

// Another place a finding concerns: the first definition of what it defines
// again, the element a half-typed tag leaves open.
struct LintRelated {
    std::size_t offset;
    std::size_t length;
    std::string message;
};

struct LintFinding {
    std::optional<std::size_t> offset;  // none only for a file the reader refused outright
    LintCode code;
    std::string message;
    // The name the message suggests writing instead ("did you mean"), for
    // front-ends that offer the change; none where it suggests nothing.
    std::optional<std::string> replacement;
    // The bytes from offset the finding is about: the construct at offset (an
    // element's start tag, an attribute with its value, a comment, a run of
    // text) unless the check says otherwise; 0 only where there is no offset.
    std::size_t length = 0;
    std::vector<LintRelated> related;
    std::vector<LintFix> fixes;
};

// In document order. A file that does not open gives one parse-error finding,
// with the reader's message and a hint for the common causes.
std::vector<LintFinding> lintBytes(std::string_view bytes);

// Asked every few thousand elements while the file is read, then before each
// check: true when the findings are no longer wanted (a newer text came), so
// that work on a large file stops early.
using LintStop = std::function<bool()>;

// The same, or none once stop says true.
std::optional<std::vector<LintFinding>> lintBytes(std::string_view bytes, const LintStop& stop);

// The findings on a reading made already, for a front-end that keeps the
// reading to answer more than lint does (the editor's features); none once
// stop says true.
std::optional<std::vector<LintFinding>> lintReading(const Reading& reading, const LintStop& stop);

// Which codes a run checks: by default every code that is not opt-in.
using LintSelection = std::function<bool(const LintCodeInfo&)>;
bool byDefault(const LintCodeInfo& code);

// The same, checking only the codes selected says true of (parse-error is
// given whenever the file does not open).
std::optional<std::vector<LintFinding>> lintBytes(std::string_view bytes, const LintStop& stop,
                                                  const LintSelection& selected);
std::optional<std::vector<LintFinding>> lintReading(const Reading& reading, const LintStop& stop,
                                                    const LintSelection& selected);

}  // namespace Sonalith::Tool
