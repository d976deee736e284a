// The program's arguments as UTF-8 strings, the encoding the library takes
// paths in.
#pragma once

#include <string>
#include <vector>

namespace Sonalith::Tool {

// argv[1..argc-1]. On Windows they are taken from the wide command line
// instead, since argv there is in the ANSI code page and loses characters.
std::vector<std::string> utf8Arguments(int argc, char** argv);

}  // namespace Sonalith::Tool
