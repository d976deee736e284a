// A plain hint under the reader's message for the common causes of a file that
// does not open, worked out from what the reading noted before it stopped.
#pragma once

#include <string>

#include "source/Reading.h"

namespace Sonalith::Tool {

// For a reading that failed; empty when no hint applies.
std::string parseHint(const Reading& reading);

}  // namespace Sonalith::Tool
