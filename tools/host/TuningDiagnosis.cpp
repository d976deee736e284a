/*
 * Explains in one sentence why a query gets no tuning text. whyNoTuning applies the library's
 * criteria in turn to a shrinking list of endpoints and returns at the first that leaves nothing,
 * with the values the remaining endpoints do have as a hint. Once a profile is found, it looks for
 * constants the text needs and the file lacks. An empty result means that none of these checks
 * found an obstacle.
 */
#include "host/TuningDiagnosis.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "ConstantTable.h"
#include "Selection.h"
#include "host/HostView.h"
#include "source/ShownText.h"

namespace Sonalith::Tool {

namespace {

using Vesk::XmlElement;

// A criterion that any value of its attribute meets, though never a missing one.
bool leftOpen(const Criterion& criterion, const TuningQuery& query) {
    return criterion.emptyMatchesAny && (query.*criterion.wanted).empty();
}

std::string describe(const Criterion& criterion, const TuningQuery& query) {
    return std::string(criterion.attribute) + " " + quoted(query.*criterion.wanted);
}

// Changes only ASCII letters, A (65) to a (97); other bytes, those of UTF-8 sequences included,
// stay as they are, whatever the locale.
std::string lowered(std::string_view text) {
    std::string lower(text);
    for (char& c : lower)
        c = c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
    return lower;
}

// What the file has instead of wanted, among values (in document order):
// "; did you mean "music"?" for one unlike it only in case, else the values
// ("; they have "music" and "movie"", who saying whose); empty for none.
std::string instead(const std::string& wanted, const std::vector<std::string_view>& values,
                    const char* who) {
    // Repeats are dropped but the first-seen order is kept. The views point into the tree's
    // attribute values, so nothing is copied until the message is built.
    std::vector<std::string_view> distinct;
    for (const std::string_view value : values) {
        if (std::find(distinct.begin(), distinct.end(), value) == distinct.end())
            distinct.push_back(value);
    }
    // Comes before the list, since a near match is the better hint: for wanted Music, a file value
    // music is suggested alone and the other values are not named.
    for (const std::string_view value : distinct) {
        if (lowered(value) == lowered(wanted))
            return "; did you mean " + quoted(value) + "?";
    }
    if (distinct.empty())
        return std::string();
    std::string list;
    const std::size_t shownCount = std::min<std::size_t>(distinct.size(), 8);
    // Three values read "a", "b" and "c". With ten, eight are joined by commas and " and 2 more"
    // follows; the inner " and " cannot occur then, because i + 1 never reaches the full count.
    for (std::size_t i = 0; i < shownCount; ++i)
        list += (i == 0 ? "" : i + 1 == distinct.size() ? " and " : ", ") + quoted(distinct[i]);
    if (distinct.size() > shownCount)
        list += " and " + std::to_string(distinct.size() - shownCount) + " more";
    return "; " + std::string(who) + " " + list;
}

}  // namespace

std::string whyNoTuning(const XmlElement& root, const TuningQuery& query) {
    std::vector<const XmlElement*> endpoints;
    for (const XmlElement& child : root.children()) {
        if (isEndpoint(child))
            endpoints.push_back(&child);
    }
    if (endpoints.empty())
        return "no endpoint in the file";

    // The library's criteria, one at a time, to name the first that no
    // endpoint, or no profile of the endpoints left, meets.
    std::string selected;  // the criteria passed so far, for the messages
    // Set by the kProfile criterion or the function returns there, so kCriteria must hold such a
    // criterion for the dereference after the loop to be valid.
    const XmlElement* profile = nullptr;
    for (const Criterion& criterion : kCriteria) {
        // Searches only the endpoints still left, so the endpoint criteria must come earlier in
        // kCriteria. An endpoint without a fitting profile does not end the search; the next one
        // is tried, and the first fit in list order is kept.
        if (criterion.of == Criterion::kProfile) {
            for (const XmlElement* endpoint : endpoints) {
                for (const XmlElement& child : endpoint->children()) {
                    if (isProfile(child) && meets(child, criterion, query.*criterion.wanted)) {
                        profile = &child;
                        break;
                    }
                }
                if (profile)
                    break;
            }
            if (!profile) {
                std::vector<std::string_view> types;
                for (const XmlElement* endpoint : endpoints) {
                    for (const XmlElement& child : endpoint->children()) {
                        const Vesk::XmlAttribute* type = child.findAttribute("type");
                        if (isProfile(child) && type)
                            types.push_back(type->value());
                    }
                }
                return "no endpoint with " + selected + " has a profile of type " +
                       quoted(query.*criterion.wanted) +
                       instead(query.*criterion.wanted, types, "they have");
            }
            continue;
        }
        std::vector<const XmlElement*> passing;
        for (const XmlElement* endpoint : endpoints) {
            if (meets(*endpoint, criterion, query.*criterion.wanted))
                passing.push_back(endpoint);
        }
        // endpoints has not been swapped yet, so the hint draws its values from those that met the
        // earlier criteria, not from the whole file.
        if (passing.empty()) {
            const std::string subject =
                selected.empty() ? "no endpoint" : "no endpoint with " + selected;
            // An open criterion takes any value, so failing it means the attribute is missing
            // throughout, and there are no values to suggest.
            if (leftOpen(criterion, query))
                return subject + " has the attribute " + std::string(criterion.attribute);
            std::vector<std::string_view> values;
            for (const XmlElement* endpoint : endpoints) {
                if (const Vesk::XmlAttribute* value = endpoint->findAttribute(criterion.attribute))
                    values.push_back(value->value());
            }
            return subject + " has " + describe(criterion, query) +
                   instead(query.*criterion.wanted, values,
                           selected.empty() ? "the endpoints have" : "they have");
        }
        endpoints.swap(passing);
        // Open criteria narrow the list but stay out of the wording. If type "a" passed and an
        // empty brand was left open, a later failure begins: no endpoint with type "a".
        if (!leftOpen(criterion, query))
            selected += (selected.empty() ? "" : ", ") + describe(criterion, query);
    }

    const std::string found = "profile " + quoted(query.profileType) + " found, but ";
    const ConstantTable constants = constantsOf(root);
    // Must precede missingPreset, which expects a table that gives the frequency.
    if (!findConstant(constants, "frequency"))
        return found +
               "no constant gives \"frequency\" (a child of constant with fs_48000 and "
               "neither target nor gain)";
    const std::string preset = missingPreset(*profile, constants);
    if (!preset.empty())
        return found + preset;
    // Reached when a profile fits, the frequency exists and its presets resolve.
    return std::string();
}

}  // namespace Sonalith::Tool
