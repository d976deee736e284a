// What an engineer meant a tuning file to give a host, and what the library
// gives. The meaning is a standard XML reading (pugixml: entities and
// character references decoded, attribute values normalised, the DOCTYPE's
// own entities expanded) with the host's rules applied to it, taking the
// evident meaning where a person would: white space at a value's or
// criterion's ends is not meant, a name of the format in other case or one or
// two edits away means that name, a preset one or two edits from a constant
// names it, a criterion unlike an earlier one only in case means that one.
// Where the reading leaves the meaning open (a value and a preset, two
// definitions of one thing) the file is ambiguous.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace testing_promise {

struct Criteria {
    std::string type, mode, brand, model, profile;
    bool operator==(const Criteria& o) const {
        return type == o.type && mode == o.mode && brand == o.brand && model == o.model &&
               profile == o.profile;
    }
};

// What the seven exports give for one file: none where a buffer stays
// untouched or a text is null.
struct HostTexts {
    bool opens = false;
    std::optional<std::string> version, brand, model;
    std::optional<std::string> settings;
    std::vector<std::pair<Criteria, std::optional<std::string>>> calls;
};

struct Intent {
    HostTexts texts;
    // Every endpoint and profile under its own criteria and with operating
    // mode, brand and model left empty; the calls of texts, in this order.
    std::vector<Criteria> calls;
    std::vector<std::string> ambiguities;  // why the meaning is open, if it is
};

// meant must be well-formed; raises std::runtime_error otherwise.
Intent intendedTexts(const std::string& meant);

// The library's texts through the exports, for the file at path.
HostTexts actualTexts(const std::string& path, const std::vector<Criteria>& calls);

// The first way actual differs from what was meant, or empty.
std::string firstDifference(const Intent& intent, const HostTexts& actual);

}  // namespace testing_promise
