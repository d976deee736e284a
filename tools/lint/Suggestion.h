// "did you mean": the known name closest to a misspelt one.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Sonalith::Tool {

// Bytes to insert, delete or replace to turn a into b.
std::size_t editDistance(std::string_view a, std::string_view b);

// "; did you mean \"NAME\"?" for the first of the closest names one or two
// edits from name (and fewer edits than half its length, so that short names
// do not match everything); empty when there is none.
std::string didYouMean(std::string_view name, const std::vector<std::string_view>& known);

}  // namespace Sonalith::Tool
