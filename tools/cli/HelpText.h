// The help: the whole tool's (--help), a command's (CMD --help, help CMD)
// and the man page sonalith(1), all from the command and option tables and
// the texts here, so that they cannot tell different stories.
#pragma once

#include <string>

#include "cli/CommandTable.h"

namespace Sonalith::Tool {

std::string helpText();
std::string commandHelp(const CommandRow& command);
// roff for man(1).
std::string manPage(const char* version);

}  // namespace Sonalith::Tool
