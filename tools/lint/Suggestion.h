// "did you mean": the known name closest to a misspelt one.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Sonalith::Tool {

// Bytes to insert, delete or replace, and neighbours to swap, to turn a into b.
std::size_t editDistance(std::string_view a, std::string_view b);

// The known name that differs from name only in the case of ASCII letters
// (tuning-VLLDP: tuning-vlldp), or empty when there is none.
std::string_view caseVariantOf(std::string_view name, const std::vector<std::string_view>& known);

// The known name that differs from name only in case, else the first of the
// closest names one or two edits from name (and fewer edits than half its
// length, so that short names do not match everything); none when there is none.
std::optional<std::string_view> suggestedName(std::string_view name,
                                              const std::vector<std::string_view>& known);

// "; did you mean \"NAME\"?" for a suggested name; empty for none.
std::string didYouMean(std::optional<std::string_view> suggested);

}  // namespace Sonalith::Tool
