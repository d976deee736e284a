// The constants of a tuning file as the library resolves them, read from the
// tree for the tool's own explanations.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "XmlElement.h"

namespace Sonalith::Tool {

using Constants = std::map<std::string, std::string, std::less<>>;

// The children of root's first "constant": a child's "target", else its
// "gain", under its own name, else its "fs_48000" under "frequency"; a later
// definition of a name replaces an earlier one, a child with none is skipped.
Constants constantsOf(const Vesk::XmlElement& root);

}  // namespace Sonalith::Tool
