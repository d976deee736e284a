// What a host would receive differently from two tuning files: the header
// values, the settings entries, the frequency line, and every ParseTuningData
// call that can give a text from either file (each profile's narrowest
// criteria, and the same with the operating mode, brand or model left empty,
// which may select another profile), block by block and entry by entry.
// Compared as the host receives it, so layout, quotes, comments and the names
// of constants change nothing.
//
// Differences are grouped by cause: the calls that select the same profile in
// the old file and the same in the new one differ in the same way and are
// named once, by the narrowest of them; entries that change only because a
// constant they name changed its value, and calls that give null only because
// one file lacks a constant the other defines, are listed under that constant.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "XmlElement.h"
#include "host/TuningQuery.h"

namespace Sonalith::Tool {

struct Difference {
    enum class Change { kAdded, kRemoved, kChanged };
    Change change = Change::kChanged;
    // "format version", "brand", "model", "frequency", "settings", "setting",
    // "constant", "profile", "selection" (a call selects another profile),
    // "block", "entry" or "order" (the entries both files hold, in another
    // order).
    std::string subject;
    // profile, selection, block, entry, and order in a block: the narrowest
    // call whose text differs so.
    std::optional<TuningQuery> profile;
    std::string block;  // block, entry, and order in a block
    // A setting's, entry's or constant's name; " #N" from an entry's or a
    // setting's second occurrence on.
    std::string entry;
    std::optional<std::string> oldValue, newValue;
    std::string why;  // a profile that gives null in one file: the reason
    // selection: the narrowest criteria of the profile the call selects in each file.
    std::optional<TuningQuery> oldSelected, newSelected;
    // With profile: the other calls whose texts differ the same way (they
    // select the same profiles).
    std::vector<TuningQuery> alsoSeenBy;
    // constant: the differences it makes (entries whose values change, or
    // calls that give null in the file that lacks it), and in how many calls'
    // texts (each named by the narrowest).
    std::vector<Difference> effects;
    std::size_t effectProfiles = 0;
    // Where it stands in each file: the element that gives it (the entry, the
    // block, the profile, the setting, the constant's definition); for an
    // entry or setting a file lacks, the block or settings that would hold
    // it; null where a file lacks those too. And its line, once located.
    const Vesk::XmlElement* oldElement = nullptr;
    const Vesk::XmlElement* newElement = nullptr;
    std::optional<std::size_t> oldLine, newLine;
};

// In the order of the header values, the settings, the constants, then the
// calls as the old file's profiles give them and those of the new one. A null
// root is an absent file, which gives the host nothing.
std::vector<Difference> compareFiles(const Vesk::XmlElement* oldRoot,
                                     const Vesk::XmlElement* newRoot);
inline std::vector<Difference> compareFiles(const Vesk::XmlElement& oldRoot,
                                            const Vesk::XmlElement& newRoot) {
    return compareFiles(&oldRoot, &newRoot);
}

// One side of a comparison as read: the tree and the bytes it came from.
struct ComparedFile {
    const Vesk::XmlElement* root;  // null: absent
    std::string_view bytes;
};

// Fills each difference's lines (and its effects') from the files' bytes.
void locateDifferences(std::vector<Difference>& differences, const ComparedFile& oldFile,
                       const ComparedFile& newFile);

}  // namespace Sonalith::Tool
