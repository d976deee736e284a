// The example tuning file (examples/tuning.xml) built into the tool, so that
// every command runs without a file of its own.
#pragma once

#include <string_view>

namespace Sonalith::Tool {

// The file's bytes exactly as stored; generated at build time.
std::string_view exampleTuningFile();

}  // namespace Sonalith::Tool
