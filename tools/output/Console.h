// Standard output and error as the tool uses them: results byte for byte on
// stdout, one line per error on stderr.
#pragma once

#include <string_view>

namespace Sonalith::Tool {

// Puts stdout into binary mode, so that the library's CR LF reach a file
// unchanged on Windows too. Call before anything is written.
void useBinaryStdout();

// Writes bytes to stdout exactly; false when they could not all be written.
bool writeOut(std::string_view bytes);

// Writes bytes to stdout and flushes; a failed write ends the command with a
// Failure naming kStdout.
void writeResult(std::string_view bytes);

// Writes line and a line break to stderr.
void writeError(std::string_view line);

}  // namespace Sonalith::Tool
