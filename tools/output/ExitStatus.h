// The tool's exit statuses.
#pragma once

namespace Sonalith::Tool {

enum ExitStatus : int {
    kSuccess = 0,
    kNoText = 1,   // the file reads, but the library gives no text
    kBadFile = 2,  // the file cannot be read or parsed
    kUsage = 64,   // bad command line
};

}  // namespace Sonalith::Tool
