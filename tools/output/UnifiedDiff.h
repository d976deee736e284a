// Edits to a file's bytes as a unified diff (diff -u, three lines of
// context), which patch and git apply take: what lint --diff shows.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "lint/Lint.h"

namespace Sonalith::Tool {

// The bytes with the edits made; edits in order of offset, not overlapping.
std::string applyEdits(std::string_view bytes, const std::vector<LintEdit>& edits);

// The edits on a text of originalSize bytes that make what the rounds of
// edits make one after another, each round on the text the round before left
// (in order of offset, not overlapping): every change stays where it was
// made, so that a diff of them shows those lines alone.
std::vector<LintEdit> composeEdits(std::size_t originalSize,
                                   const std::vector<std::vector<LintEdit>>& rounds);

// "--- NAME\n+++ NAME\n@@ ... @@\n..." for the edits; empty for none. Lines
// end at LF; a CR before it is part of the line.
std::string unifiedDiff(const std::string& name, std::string_view bytes,
                        const std::vector<LintEdit>& edits);

}  // namespace Sonalith::Tool
