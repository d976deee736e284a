// A plain hint under the reader's message for the common causes of a file that
// does not open, worked out from what the reading noted before it stopped.
#pragma once

#include <string>

#include "source/Reading.h"

namespace Sonalith::Tool {

// For a reading that failed; empty when no hint applies.
std::string parseHint(const Reading& reading);

// Where the mistake of a reading that failed lies, when it is not where the
// reader stopped: a start tag being typed (`<tun` before a close tag), or the
// attribute whose value's quote is left open.
std::optional<std::size_t> parseCause(const Reading& reading);

}  // namespace Sonalith::Tool
