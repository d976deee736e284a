// What lint's checks read: facts about one file computed once, from the
// reading's notes and by the library's rules, before any check runs. Checks
// read them and never what another check found.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ConstantDefinitions.h"
#include "ConstantTable.h"
#include "XmlElement.h"
#include "host/HostView.h"
#include "lint/Lint.h"
#include "source/Declarations.h"
#include "source/Document.h"
#include "source/Reading.h"

namespace Sonalith::Tool {

// An entry or sub-entry of a block of a profile a host can select: its value
// is its first attribute. The words for messages are made only for a finding.
struct EntryValue {
    const Vesk::XmlElement* element;
    const Vesk::XmlElement* entry;  // the entry a sub-entry belongs to; null for an entry
    const TuningQuery* criteria;    // that select its profile

    std::string what() const;   // "entry <eq>", "sub-entry <x> of <c>"
    std::string empty() const;  // what the host gets without a value: "eq=", "[x:]"
    std::string label() const;  // the profile's criteria, as profileLabel gives them
};

// An attribute value that reaches a host: in a text it receives, or as what
// a host passes back as a criterion.
struct HostValue {
    const Vesk::XmlAttribute* attribute;
    bool criterion;    // else received in a text or buffer
    const char* what;  // received: "the value", "the brand", ...
    bool required;     // criterion: one a host cannot leave empty
};

// An element whose name a host gets as the name of a line: a setting, or an
// entry or sub-entry of a profile a host can select.
struct HostName {
    const Vesk::XmlElement* element;
    const char* what;  // "setting", "entry", "sub-entry"
};

// What a host gets from a device_data root, by the library's rules.
struct HostFacts {
    explicit HostFacts(const Vesk::XmlElement& root);
    HostFacts(const HostFacts&) = delete;  // views into its own members
    HostFacts& operator=(const HostFacts&) = delete;

    ConstantTable table;
    std::vector<ConstantDefinition> constants;       // in document order
    std::vector<std::string_view> constantNames;     // keys of the definitions that define one
    std::vector<const Vesk::XmlElement*> endpoints;  // the root's <endpoint> children
    std::vector<const Vesk::XmlElement*> profiles;   // their <profile> children
    std::vector<ProfileChoice> choices;              // every profile, as profileChoices gives them
    std::vector<EntryValue> entries;                 // of every profile a host can select
    std::set<std::string, std::less<>> takenConstants;  // those entries' presets that resolve
    // Every value a host receives or passes back, in the order that a finding
    // on a value reached in two ways takes the first.
    std::vector<HostValue> values;
    std::vector<HostName> names;  // in document order within settings, then entries
};

struct LintFacts {
    explicit LintFacts(const Reading& reading);
    LintFacts(const LintFacts&) = delete;
    LintFacts& operator=(const LintFacts&) = delete;

    const Reading& reading;
    std::string_view bytes;
    const Vesk::XmlElement& root;
    const LineIndex& lines;
    const std::vector<ElementPlace>& elements;  // in document order
    // The items the reader ended before their own end: the '>' it ended at,
    // and their own end (or the end of the bytes).
    std::vector<std::pair<std::size_t, std::size_t>> earlyItems;
    std::optional<HostFacts> host;  // none when the root is not device_data
    std::optional<EncodingDeclaration> encoding;
    std::vector<DeclaredEntity> entities;  // of the DOCTYPE's internal subset

    std::size_t offset(const Vesk::XmlElement& element) const { return reading.offset(element); }
    std::size_t offset(const Vesk::XmlAttribute& attribute) const {
        return reading.offset(attribute);
    }
    // The offset of the first byte of an attribute's value, after its quote.
    std::size_t valueOffset(const Vesk::XmlAttribute& attribute) const {
        return reading.place(attribute)->valueBegin;
    }
    // The bytes of an attribute from its name to its closing quote.
    std::size_t attributeLength(const Vesk::XmlAttribute& attribute) const {
        const AttributePlace& place = *reading.place(attribute);
        return place.valueEnd + 1 - place.name;
    }
    // "LINE:COLUMN" of the element's '<'.
    std::string place(const Vesk::XmlElement& element) const { return lines.text(offset(element)); }

    // True when element has a name written without a quoted value (which
    // unquoted-attribute reports) that is one of names: a finding that the
    // element lacks that attribute would say the same mistake again.
    bool dropped(const Vesk::XmlElement& element,
                 std::initializer_list<std::string_view> names) const;

    // Where a quoted value runs on over a line break into the next element,
    // its closing quote left out (`value="off/>` above `<x value="80"/>`):
    // the offset in the value where the quote was meant, before the tag's end
    // or the line break; none for any other value.
    static std::optional<std::size_t> missingQuote(std::string_view value);

    // Another place a finding concerns: the construct at offset.
    LintRelated related(std::size_t at, std::string message) const;
    LintRelated related(const Vesk::XmlElement& element, std::string message) const {
        return related(offset(element), std::move(message));
    }
    // The edits that give element the name in its start and close tags.
    std::vector<LintEdit> renaming(const Vesk::XmlElement& element, std::string_view name) const;
};

}  // namespace Sonalith::Tool
