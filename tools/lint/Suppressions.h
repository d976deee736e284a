// Suppression comments: a team's word, in the file itself, that a finding is
// known and accepted.
//
//   <!-- sonalith: ignore unknown-element -->        the element that follows
//   <!-- sonalith: ignore unknown-element, cdata; why -->   several codes, a reason
//   <!-- sonalith: ignore-file entity-reference -->  the whole file
//
// Codes may be names, groups or severities, as --select takes them; none
// means every code. An `ignore` covers the next element after the comment,
// from its '<' up to the next element after its own content. A suppression
// that suppresses nothing, or names no code, is an unused-suppression; one
// just before a close tag, where the reader takes no comment and the host
// refuses the file, is a misplaced-suppression.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "lint/Lint.h"
#include "source/Reading.h"

namespace Sonalith::Tool {

struct Suppression {
    std::size_t lt;  // the comment's '<'
    bool wholeFile;
    std::vector<std::string> patterns;  // as written; empty: every code
    std::string reason;                 // after ";", trimmed
    std::size_t begin = 0, end = 0;     // the bytes whose findings it covers
    std::vector<bool> used;             // by pattern (or one for every code)
    bool covers(const LintFinding& finding) const;
};

// The suppression comments of a reading, in document order, with what each
// covers. The comments that are no suppression are left out; one that starts
// "sonalith:" but is not one gives a finding in findings.
std::vector<Suppression> suppressionsOf(const Reading& reading, std::vector<LintFinding>& findings);

// For a reading that failed: each suppression comment the reader stopped
// after, just before a close tag.
std::vector<LintFinding> misplacedSuppressions(const Reading& reading);

// Whether a pattern of a suppression (or of --select) names the code.
bool patternNames(const std::string& pattern, LintCode code);

// An unused-suppression finding for each code of a suppression that
// suppressed nothing, though it runs (enabled).
void reportUnused(const std::vector<Suppression>& suppressions,
                  const std::function<bool(LintCode)>& enabled, std::vector<LintFinding>& findings);

}  // namespace Sonalith::Tool
