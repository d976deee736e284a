// The text of --help: the commands from the command table, the options, the
// output, the exit statuses and the table of lint codes.
#pragma once

#include <string>

namespace Sonalith::Tool {

std::string helpText();

}  // namespace Sonalith::Tool
