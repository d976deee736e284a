// The constants of a tuning file, by name: what "preset" references and the
// "frequency" line resolve through.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace Vesk {
class XmlElement;
}

namespace Sonalith {

// Keys are unique and ordered byte-wise (as unsigned bytes, shorter first).
using ConstantTable = std::map<std::string, std::string, std::less<>>;

// Reads the children of root's first "constant" child into table with
// insert-or-assign: a child's "target", else its "gain", under its own name;
// else its "fs_48000" under the key "frequency". A child with none of the three
// is skipped. No "constant" child leaves the table unchanged.
void buildConstantTable(const Vesk::XmlElement& root, ConstantTable& table);

// The value stored under key; raises std::out_of_range when there is none.
const std::string& lookupConstant(const ConstantTable& table, std::string_view key);

}  // namespace Sonalith
