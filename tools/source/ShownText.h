// Making texts from a tuning file fit into one readable line of a message.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace Sonalith::Tool {

// Longest text, in bytes, that shown() keeps before it cuts.
constexpr std::size_t kMessageLimit = 100;

// text on one line: control bytes (below 0x20, and 0x7F) written as \n, \r, \t
// or \xHH; cut after at most limit bytes, never inside a UTF-8 sequence or an
// escape, and then ended by "...".
std::string shown(std::string_view text, std::size_t limit = kMessageLimit);

// shown(text) between double quotes.
std::string quoted(std::string_view text);

// An element by its tag name, shown(name) between '<' and '>'.
std::string angled(std::string_view name);

}  // namespace Sonalith::Tool
