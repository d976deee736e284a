// Formatted writing of a whole text into a caller's buffer of a given size.
#pragma once

#include <cstdint>
#include <initializer_list>

namespace Sonalith {

// Writes format with each "%s" replaced by the next of args (NUL-terminated
// texts, copied unchanged; "%%" stands for '%') and a terminating NUL into
// destination, when the whole text fits in size bytes. Returns the text's length,
// or -1 when nothing was written: a null destination or a size of 0 or less
// leaves it untouched, a text of size bytes or more leaves the empty string.
// Never writes beyond size bytes.
std::int32_t formatBounded(char* destination, std::int32_t size, const char* format,
                           std::initializer_list<const char*> args);

}  // namespace Sonalith
