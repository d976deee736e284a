// What a host would receive differently from two tuning files: the header
// values, the settings entries, the frequency line, and for every profile a
// host can select in either file, what the same ParseTuningData call gives in
// each, block by block and entry by entry. Compared as the host receives it,
// so layout, quotes, comments, attribute order, the names of constants and
// the order of endpoints change nothing.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "XmlElement.h"
#include "host/TuningQuery.h"

namespace Sonalith::Tool {

struct Difference {
    enum class Change { kAdded, kRemoved, kChanged };
    Change change;
    // "format version", "brand", "model", "frequency", "settings", "setting",
    // "profile", "block", "entry" or "order" (the entries both files hold, in
    // another order).
    std::string subject;
    std::optional<TuningQuery> profile;  // profile, block, entry, and order in a block
    std::string block;                   // block, entry, and order in a block
    std::string entry;  // a setting's or entry's name; " #N" from its second occurrence on
    std::optional<std::string> oldValue, newValue;
    std::string why;  // a profile that gives null in one file: the reason
};

// In the order of the header values, the settings, then the profiles as the
// old file holds them and those of the new one that it lacks.
std::vector<Difference> compareFiles(const Vesk::XmlElement& oldRoot,
                                     const Vesk::XmlElement& newRoot);

}  // namespace Sonalith::Tool
