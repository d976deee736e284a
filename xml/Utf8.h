// Strict UTF-8, as the Windows conversion of file names takes it: no truncated
// or overlong sequences, no surrogates, nothing above U+10FFFF. The one decoder
// of the library; tools that show or pass on a document's bytes use it too.
#pragma once

#include <cstddef>
#include <string_view>

namespace Vesk::detail {

// The length of the valid sequence that text starts with, 1 to 4; 0 when it
// starts with none (or is empty).
std::size_t utf8SequenceAt(std::string_view text);

bool isValidUtf8(std::string_view text);

}  // namespace Vesk::detail
