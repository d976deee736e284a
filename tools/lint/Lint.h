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

// What a team chose for a run.
struct LintOptions {
    // The codes that run; null: every code that is not opt-in.
    std::function<bool(LintCode)> enabled;
    // Elements of the team's own, which the host ignores anyway: no
    // unknown-element or unknown-block for them (by tag name).
    std::vector<std::string> ownElements;
};

// A finding a suppression comment covers, with the comment's place.
struct SuppressedFinding {
    LintFinding finding;
    std::size_t suppression;  // the comment's '<'
    bool wholeFile;
    std::string reason;
};

struct LintOutcome {
    std::vector<LintFinding> findings;  // in document order
    std::vector<SuppressedFinding> suppressed;
    bool opened = false;      // the reader read it
    bool tuningRoot = false;  // and its root is device_data
};

// The findings of the codes that run, less those that suppression comments
// cover, with a finding for each suppression that covers nothing and for one
// that stands where the host refuses the file.
LintOutcome lintWith(std::string_view bytes, const LintOptions& options);

}  // namespace Sonalith::Tool
