// The checks of what a host gets: the root and its sections, endpoints and
// profiles as ParseTuningData selects them, the entries of the profiles a
// host can select, the settings, the constants, and the values the host
// receives. Each finds nothing when the root is not device_data, but
// not-device-data itself.
#include <algorithm>
#include <map>
#include <set>

#include "HeaderQueries.h"
#include "RootSections.h"
#include "Selection.h"
#include "ValueSource.h"
#include "lint/LintChecks.h"
#include "lint/Suggestion.h"
#include "source/ShownText.h"

namespace Sonalith::Tool {

namespace {

using Vesk::XmlAttribute;
using Vesk::XmlElement;

bool hasNul(std::string_view text) {
    return text.find('\0') != std::string_view::npos;
}

bool hasLineBreak(std::string_view text) {
    return text.find_first_of("\r\n") != std::string_view::npos;
}

// The separator goes in only once there is text before it: brand and model joined by " and no "
// give "brand and no model", and a single part comes back as it is.
std::string joined(const std::vector<std::string>& parts, const char* separator) {
    std::string text;
    for (const std::string& part : parts)
        text += (text.empty() ? "" : separator) + part;
    return text;
}

// The root's sections the library reads, and those of them it reads once.
std::vector<std::string_view> sectionNames(bool firstOnly) {
    std::vector<std::string_view> names;
    for (const RootSectionInfo& row : kRootSections) {
        if (!firstOnly || row.firstOnly)
            names.push_back(row.name);
    }
    return names;
}
// Both lists are filled once, when the program starts, and hold views of the names in the tables,
// not copies.
const std::vector<std::string_view> kSections = sectionNames(false);
const std::vector<std::string_view> kBlocks(kTuningBlocks.begin(), kTuningBlocks.end());

bool isOneOf(std::string_view name, const std::vector<std::string_view>& names) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// "profile movie of speaker/stereo/Tarnwick/TW-410": what a host asks for.
std::string hostProfile(const TuningQuery& criteria) {
    return "profile " + shown(criteria.profileType) + " of " + shown(criteria.endpointType) + "/" +
           shown(criteria.operatingMode) + "/" + shown(criteria.brand) + "/" +
           shown(criteria.model);
}

// The second and later children of parent that share a name of names, each
// with the first of its name.
template <class Emit>
void forEachRepeated(const XmlElement& parent, const std::vector<std::string_view>& names,
                     Emit emit) {
    // A name is put in the set only when it is one of names, and a failed insert marks a repeat.
    // Of three children with one name, the second and the third are each passed to emit with the
    // first. findChild can be dereferenced because a child of that name has just been met.
    std::set<std::string_view> seen;
    for (const XmlElement& child : parent.children()) {
        if (isOneOf(child.name(), names) && !seen.insert(child.name()).second)
            emit(child, *parent.findChild(child.name()));
    }
}

}  // namespace

void checkNotDeviceData(const LintFacts& facts, FindingSink& sink) {
    // The reverse of the test that opens the other checks here: without facts.host they have
    // nothing to walk and return, so a file gets either this finding or theirs.
    if (facts.host)
        return;
    sink.add(facts.offset(facts.root),
             "the root element is " + angled(facts.root.name()) +
                 ", not <device_data>: the host gets no settings, no tuning, and no format "
                 "version, brand or model");
}

void checkUnknownElement(const LintFacts& facts, FindingSink& sink) {
    if (!facts.host)
        return;
    // A name unlike a read one only in case is a case-mismatch.
    for (const XmlElement& child : facts.root.children()) {
        if (isOneOf(child.name(), kSections) || !caseVariantOf(child.name(), kSections).empty())
            continue;
        // May hold nothing, when no section name is close. The finding is added all the same, and
        // the suggestion goes to the sink as well as into the message.
        const auto better = suggestedName(child.name(), kSections);
        sink.add(facts.offset(child),
                 "the library never reads " + angled(child.name()) + " in <device_data>" +
                     didYouMean(better),
                 better);
    }
    // The same test one level down, for the children of each endpoint, where a profile is the one
    // child that is read.
    for (const XmlElement* endpoint : facts.host->endpoints) {
        for (const XmlElement& child : endpoint->children()) {
            if (isProfile(child) || !caseVariantOf(child.name(), {"profile"}).empty())
                continue;
            const auto better = suggestedName(child.name(), {"profile"});
            sink.add(facts.offset(child),
                     "the library never reads " + angled(child.name()) + " in <endpoint>" +
                         didYouMean(better),
                     better);
        }
    }
}

void checkDuplicateSection(const LintFacts& facts, FindingSink& sink) {
    if (!facts.host)
        return;
    // Only sections whose row is marked firstOnly count here; the others in the table may stand
    // more than once and are not reported.
    static const std::vector<std::string_view> once = sectionNames(true);
    forEachRepeated(facts.root, once, [&](const XmlElement& child, const XmlElement& first) {
        sink.add(facts.offset(child), "a second " + angled(child.name()) +
                                          " in <device_data> is never read: the first, at " +
                                          facts.place(first) + ", counts")
            .related.push_back(facts.related(first, "the first, which counts"));
    });
    for (const XmlElement* profile : facts.host->profiles) {
        // Repeats are counted by name and within one profile, so a tuning-cp beside a tuning-vlldp
        // is no duplicate, nor are two tuning-cp blocks in different profiles.
        forEachRepeated(*profile, kBlocks, [&](const XmlElement& child, const XmlElement& first) {
            sink.add(facts.offset(child), "a second " + angled(child.name()) +
                                              " in <profile> is never read: the first, at " +
                                              facts.place(first) + ", counts")
                .related.push_back(facts.related(first, "the first, which counts"));
        });
    }
}

void checkUnknownBlock(const LintFacts& facts, FindingSink& sink) {
    if (!facts.host)
        return;
    for (const XmlElement* profile : facts.host->profiles) {
        for (const XmlElement& child : profile->children()) {
            // A block name unlike a known one only in case is a case-mismatch.
            if (isOneOf(child.name(), kBlocks) || !caseVariantOf(child.name(), kBlocks).empty())
                continue;
            const auto better = suggestedName(child.name(), kBlocks);
            LintFinding& finding =
                sink.add(facts.offset(child),
                         "the library never reads " + angled(child.name()) +
                             " in <profile>: only <tuning-cp> and <tuning-vlldp> reach the host" +
                             didYouMean(better),
                         better);
            // A rename needs a target, so the fix is offered only when a known block name is
            // close; otherwise the finding stands without one.
            if (better)
                finding.fixes.push_back(
                    {"Rename to " + std::string(*better), facts.renaming(child, *better)});
        }
    }
}

void checkNoFormatVersion(const LintFacts& facts, FindingSink& sink) {
    if (!facts.host)
        return;
    // Three outcomes: no element gives a finding at the root, an element whose value
    // headerAttribute finds gives none, and an element without that value gives a finding at the
    // element itself.
    const XmlElement* version = facts.root.findChild("xml_version");
    if (!version) {
        sink.add(facts.offset(facts.root),
                 "no <xml_version> in <device_data>: the host gets no format version");
        return;
    }
    if (headerAttribute(facts.root, HeaderValue::kFormatVersion))
        return;
    std::string message = "<xml_version> has no value: the host gets no format version";
    // The version may have been written as text instead of as an attribute. For an element whose
    // text is 2, the message goes on to say that "2" is not read and to write value="2".
    if (!version->text().empty())
        message += "; its text " + quoted(version->text()) + " is not read, write value=\"" +
                   shown(version->text()) + "\"";
    sink.add(facts.offset(*version), std::move(message));
}

void checkNoBrandModel(const LintFacts& facts, FindingSink& sink) {
    if (!facts.host)
        return;
    // Has to come before front() below, which must not be called on an empty list. One finding
    // then stands for brand, model and tuning together.
    if (facts.host->endpoints.empty()) {
        sink.add(facts.offset(facts.root),
                 "no <endpoint> in <device_data>: the host gets no brand, no model and no "
                 "tuning for any profile");
        return;
    }
    // Brand and model come from the first endpoint alone, so later endpoints that lack them are
    // not looked at here; checkEndpointMissingAttribute goes through them all.
    const XmlElement& first = *facts.host->endpoints.front();
    std::vector<std::string> missing;
    for (const char* name : {"brand", "model"}) {
        // Only presence is tested: brand="" is not missing.
        if (!first.findAttribute(name))
            missing.emplace_back(name);
    }
    if (!missing.empty())
        sink.add(facts.offset(first), "the first <endpoint> has no " + joined(missing, " and no ") +
                                          ": the host gets no " + joined(missing, " and no "));
}

void checkEndpointMissingAttribute(const LintFacts& facts, FindingSink& sink) {
    if (!facts.host)
        return;
    for (const XmlElement* endpoint : facts.host->endpoints) {
        // Collected for each endpoint, so that one that lacks several attributes gets a single
        // finding that lists them. An attribute that is present but empty is not listed, since it
        // can still be compared with an empty criterion.
        std::vector<std::string> missing;
        for (const std::string_view name : criterionAttributes(Criterion::kEndpoint)) {
            if (!endpoint->findAttribute(name))
                missing.emplace_back(name);
        }
        if (!missing.empty())
            sink.add(facts.offset(*endpoint),
                     "<endpoint> without " + joined(missing, " and ") +
                         ": no host selects it, not even with empty criteria");
    }
}

void checkProfileMissingType(const LintFacts& facts, FindingSink& sink) {
    if (!facts.host)
        return;
    for (const XmlElement* profile : facts.host->profiles) {
        // An empty type passes, as only its absence is tested.
        if (!profile->findAttribute("type"))
            sink.add(facts.offset(*profile), "<profile> without type: no host selects it");
    }
}

void checkUnreachableProfile(const LintFacts& facts, FindingSink& sink) {
    if (!facts.host)
        return;
    for (const ProfileChoice& choice : facts.host->choices) {
        // Missing attributes and NUL bytes are reported as such.
        if (!choice.criteria || choice.selectable())
            continue;
        const XmlElement& profile = *choice.candidate.profile;
        // Relies on the facts: a choice that has criteria and is not selectable must carry the
        // selection that won in its place, as this is dereferenced without a test.
        const Selection& selected = *choice.selected;
        LintFinding* finding;
        // Tells apart the two ways to lose. Two profiles of type movie in one endpoint: the second
        // is hidden by the first, and type alone explains it. Two endpoints with equal criteria
        // that each hold a movie profile: the later one is hidden by the other endpoint, so the
        // message gives the full criteria and both places.
        if (selected.endpoint == choice.candidate.endpoint) {
            finding =
                &sink.add(facts.offset(profile),
                          "an earlier <profile> of type " + quoted(choice.criteria->profileType) +
                              " in this <endpoint>, at " + facts.place(*selected.profile) +
                              ", is always selected: this one never is");
        } else {
            finding = &sink.add(facts.offset(profile),
                                "the criteria of this profile, " + profileLabel(*choice.criteria) +
                                    ", select the one at " + facts.place(*selected.profile) +
                                    " (in the <endpoint> at " + facts.place(*selected.endpoint) +
                                    ") first: this one is never selected");
        }
        finding->related.push_back(
            facts.related(*selected.profile, "the profile a host gets for these criteria"));
    }
}

namespace {

// The edits that move attribute, with its value, to where first stands, and
// take the white space before it with it.
std::vector<LintEdit> movedFirst(const LintFacts& facts, const XmlAttribute& first,
                                 const XmlAttribute& attribute) {
    // Both attributes must have a place in facts.reading, and attribute must stand after first, or
    // the length of the removal below would make no sense.
    const AttributePlace& to = *facts.reading.place(first);
    const AttributePlace& from = *facts.reading.place(attribute);
    std::size_t begin = from.name;
    // Stops at the insertion point and at a line break, so an attribute on its own line leaves
    // that line break behind.
    while (begin > to.name && (facts.bytes[begin - 1] == ' ' || facts.bytes[begin - 1] == '\t'))
        --begin;
    // valueEnd is where the closing quote stands, so one more takes the quote along; the limit
    // keeps the range inside the file.
    const std::size_t end = std::min(from.valueEnd + 1, facts.bytes.size());
    // Both edits count offsets in the unchanged bytes. With id="1" at 9 and value="3" at 16, the
    // text value="3" and a space go in at 9, and the 10 bytes from 15 (the space before it and the
    // attribute) are removed, which leaves value="3" id="1".
    return {{to.name, 0, std::string(facts.bytes.substr(from.name, end - from.name)) + " "},
            {begin, end - begin, std::string()}};
}

}  // namespace

// An entry's or sub-entry's value is its first attribute: value or preset.
void checkEntryWithoutValue(const LintFacts& facts, FindingSink& sink) {
    if (!facts.host)
        return;
    for (const EntryValue& entry : facts.host->entries) {
        // Comes with no attribute when the element has none, and with the first attribute when
        // that one gives no value; the two cases get different messages below.
        const ValueSource source = valueSourceOf(*entry.element);
        if (source.kind != ValueKind::kEmpty)
            continue;
        if (!source.attribute && facts.dropped(*entry.element, {"value", "preset"}))
            continue;  // `<pregain value=-2.5/>`: one mistake, said by unquoted-attribute
        if (!source.attribute) {
            sink.add(facts.offset(*entry.element),
                     entry.what() + " has no attribute: the host gets " + quoted(entry.empty()));
            continue;
        }
        std::string message = entry.what() + " starts with attribute " +
                              quoted(source.attribute->name()) +
                              ", not value or preset: the host gets " + quoted(entry.empty());
        // One that would give the value if it stood first.
        const XmlAttribute* giving = nullptr;
        // Takes the first in document order that would give a value, so when both value and preset
        // follow, the one that stands earlier is named. When none would, the message has no advice
        // and the finding no fix.
        for (const XmlAttribute& later : entry.element->attributes()) {
            if (valueKindOf(later) != ValueKind::kEmpty) {
                message += "; put " + std::string(later.name()) + " first";
                giving = &later;
                break;
            }
        }
        LintFinding& finding = sink.add(facts.offset(*entry.element), std::move(message));
        // source.attribute can be dereferenced here, as the case without one has left the loop
        // above.
        if (giving)
            finding.fixes.push_back({"Put " + std::string(giving->name()) + " first",
                                     movedFirst(facts, *source.attribute, *giving)});
    }
}

namespace {

// Where a constant named name stands that the table does not hold under that
// name: "; <low> at 4:40 is skipped: ..."; empty when there is none.
// The constants a preset may have meant, looked up by name: made once, so
// that a file of many presets that name no constant is not walked for each.
class ConstantsByName {
  public:
    // The maps hold views of names and pointers into facts, so the object must not outlive them.
    // emplace leaves an entry that is already there alone, which is what keeps the first of each
    // name; assigning through [] would keep the last.
    explicit ConstantsByName(const LintFacts& facts) {
        for (const ConstantDefinition& definition : facts.host->constants) {
            const std::string_view name = definition.element->name();
            definedAs_.emplace(name, &definition);
            // Two kinds are skipped: a child with no usable attribute, and one whose key is not
            // its name. A child named low that has only fs_48000 defines "frequency", so it goes
            // here under low and into byKey_ under frequency.
            if (!definition.attribute || definition.key != name)
                skipped_.emplace(name, &definition);
            if (definition.attribute)
                byKey_.emplace(definition.key, &definition);
        }
        const XmlElement* first = constantSection(facts.root);
        for (const XmlElement& section : facts.root.children()) {
            // Compared by address, not by name, because the section that is read and the ones that
            // are not share the name constant.
            if (&section == first || section.name() != "constant")
                continue;
            for (const XmlElement& element : section.children())
                unread_.emplace(element.name(), std::pair(&element, &section));
        }
    }

    // Why the constant of that name is not the host's, after "; ", or empty.
    std::string skipped(const LintFacts& facts, std::string_view name) const {
        // Looked up before unread_, so a child of the section that is read explains the name ahead
        // of one in a later section. The answer holds only for a name that the host's table lacks:
        // another child may define the same name properly, which checkMissingConstant rules out
        // before it asks.
        if (const auto found = skipped_.find(name); found != skipped_.end()) {
            const ConstantDefinition& definition = *found->second;
            const std::string where =
                "; the constant " + angled(name) + " at " + facts.place(*definition.element);
            if (!definition.attribute)
                return where + " is skipped: it has none of target, gain, fs_48000";
            // Reached only when the child has an attribute but its key differs from its name.
            return where + " is skipped under its name: by its fs_48000 it gives \"frequency\"";
        }
        if (const auto found = unread_.find(name); found != unread_.end())
            return "; the constant " + angled(name) + " at " + facts.place(*found->second.first) +
                   " is skipped: it stands in a second <constant>, at " +
                   facts.place(*found->second.second) + ", which is never read";
        // Empty tells the caller that no constant of this name was passed over, and that a close
        // name is worth a try.
        return std::string();
    }
    // The first child of the constant section named name, and the first
    // definition of key.
    const ConstantDefinition* definedAs(std::string_view name) const {
        return find(definedAs_, name);
    }
    const ConstantDefinition* byKey(std::string_view key) const { return find(byKey_, key); }

  private:
    using Index = std::map<std::string_view, const ConstantDefinition*>;
    // Null for a name that is not in the index, so callers test the result before they use it.
    static const ConstantDefinition* find(const Index& index, std::string_view name) {
        const auto found = index.find(name);
        return found == index.end() ? nullptr : found->second;
    }
    Index definedAs_, skipped_, byKey_;  // the first of each name, in document order
    // The name of a child, with the child and the later section it stands in, as the message gives
    // the place of both.
    std::map<std::string_view, std::pair<const XmlElement*, const XmlElement*>> unread_;
};

}  // namespace

void checkMissingConstant(const LintFacts& facts, FindingSink& sink) {
    if (!facts.host)
        return;
    // Built once before the loop and shared by all entries.
    const ConstantsByName constants(facts);
    for (const EntryValue& entry : facts.host->entries) {
        const ValueSource source = valueSourceOf(*entry.element);
        if (source.kind != ValueKind::kConstant)
            continue;
        const XmlAttribute& preset = *source.attribute;
        // The host's table decides, not the elements in the file: a constant that stands there but
        // was skipped still counts as missing.
        if (findConstant(facts.host->table, preset.value()))
            continue;
        const std::string skipped = constants.skipped(facts, preset.value());
        // A close name is sought only when nothing of the exact name was skipped, since that
        // explains the preset better than a guess. So skipped and better are never both set, and a
        // preset that names a skipped constant gets no fix.
        const auto better = skipped.empty()
                                ? suggestedName(preset.value(), facts.host->constantNames)
                                : std::nullopt;
        LintFinding& finding = sink.add(facts.offset(preset),
                                        "preset " + quoted(preset.value()) +
                                            " names no constant: the host gets no tuning for " +
                                            hostProfile(*entry.criteria) +
                                            (skipped.empty() ? didYouMean(better) : skipped),
                                        better);
        if (!skipped.empty()) {
            // Null when the constant stands only in a second section, as definedAs knows just the
            // first one; the message alone then gives the place.
            if (const ConstantDefinition* definition = constants.definedAs(preset.value()))
                finding.related.push_back(
                    facts.related(*definition->element, "the constant, skipped"));
        } else if (better) {
            if (const ConstantDefinition* definition = constants.byKey(*better))
                finding.related.push_back(
                    facts.related(*definition->element, "the constant it may mean"));
        }
        if (better) {
            // Replaces only what is between the quotes, so the attribute's name and its quotes
            // stay as they are.
            const AttributePlace& place = *facts.reading.place(preset);
            finding.fixes.push_back(
                {"Use constant " + std::string(*better),
                 {{place.valueBegin, place.valueEnd - place.valueBegin, std::string(*better)}}});
        }
    }
}

void checkSettingWithoutValue(const LintFacts& facts, FindingSink& sink) {
    if (!facts.host)
        return;
    const XmlElement* setting = settingSection(facts.root);
    if (!setting)
        return;
    for (const XmlElement& child : setting->children()) {
        // A value that was dropped in reading is left out, as in checkEntryWithoutValue, so that
        // one mistake gives one finding.
        if (settingValueOf(child) || facts.dropped(child, {"value"}))
            continue;
        // For a child named volume, the text the host gets is "volume=".
        std::string message = "setting " + angled(child.name()) + " has no value: the host gets " +
                              quoted(std::string(child.name()) + "=");
        for (const XmlAttribute& attribute : child.attributes()) {
            const std::string suggestion = didYouMean(suggestedName(attribute.name(), {"value"}));
            // Must be tested first: substr(1) on an empty string throws std::out_of_range. Only
            // the first attribute whose name is close to value is mentioned.
            if (!suggestion.empty()) {
                message += "; " + quoted(attribute.name()) + suggestion.substr(1);
                break;
            }
        }
        sink.add(facts.offset(child), std::move(message));
    }
}

void checkConstantWithoutValue(const LintFacts& facts, FindingSink& sink) {
    if (!facts.host)
        return;
    for (const ConstantDefinition& definition : facts.host->constants) {
        // Reports the constant whether or not a preset names it; presets that do are reported
        // apart, by checkMissingConstant.
        if (!definition.attribute &&
            !facts.dropped(*definition.element, {"target", "gain", "fs_48000"}))
            sink.add(facts.offset(*definition.element),
                     "constant " + angled(definition.element->name()) +
                         " has none of target, gain, fs_48000: it is skipped");
    }
}

void checkConstantRedefined(const LintFacts& facts, FindingSink& sink) {
    if (!facts.host)
        return;
    std::map<std::string_view, const XmlElement*> defined;  // key: its first definition
    for (const ConstantDefinition& definition : facts.host->constants) {
        // A definition without an attribute is skipped by the library, so it neither defines a key
        // nor redefines one.
        if (!definition.attribute)
            continue;
        const XmlElement& element = *definition.element;
        // The flag named first is true when the key is new. Otherwise earlier points to the
        // definition that was stored, and the map is left as it is: with three definitions of low,
        // the second and the third are each reported against the first.
        const auto [earlier, first] = defined.emplace(definition.key, &element);
        if (first)
            continue;
        // The key "frequency" comes from an attribute, so the two elements may have different
        // names, and the message gives both. For another key the key alone says enough.
        LintFinding& finding =
            definition.key == "frequency"
                ? sink.add(facts.offset(element),
                           "\"frequency\" is given again, by " + angled(element.name()) +
                               " (first by " + angled(earlier->second->name()) + " at " +
                               facts.place(*earlier->second) + "): the last one counts")
                : sink.add(facts.offset(element),
                           "constant " + quoted(definition.key) + " is defined again (first at " +
                               facts.place(*earlier->second) + "): the last definition counts");
        finding.related.push_back(facts.related(*earlier->second, "the first definition"));
    }
}

void checkNoFrequency(const LintFacts& facts, FindingSink& sink) {
    // One lookup in the finished table covers each way to lack it: no section, an empty one, or
    // one whose children give other keys. The two findings below differ in where they point.
    if (!facts.host || findConstant(facts.host->table, "frequency"))
        return;
    if (const XmlElement* constant = constantSection(facts.root))
        sink.add(facts.offset(*constant),
                 "no child of <constant> has fs_48000 without target or gain: no constant gives "
                 "\"frequency\", so the host gets no tuning for any profile");
    else
        sink.add(facts.offset(facts.root),
                 "no <constant> in <device_data>: no constant gives \"frequency\", so the host "
                 "gets no tuning for any profile");
}

// A value the host receives that holds CR or LF breaks the lines of its text;
// a criterion that holds one inside is not what a host asks for, as XML reads
// it there a space (one at a criterion's ends is white-space-around-value's).
void checkLineBreakInValue(const LintFacts& facts, FindingSink& sink) {
    if (!facts.host)
        return;
    // Shared by both loops: an attribute that is listed both as a value and as a criterion is
    // reported once, by the first loop, wherever the two stand in the list. insert comes last in
    // each condition, so an attribute is marked only when it is reported.
    std::set<const XmlAttribute*> reported;
    for (const HostValue& value : facts.host->values) {
        const XmlAttribute& attribute = *value.attribute;
        // A value that runs into the next element is unquoted-attribute's.
        if (!value.criterion && hasLineBreak(attribute.value()) &&
            !LintFacts::missingQuote(attribute.value()) && reported.insert(&attribute).second)
            sink.add(facts.offset(attribute),
                     "the value of " + quoted(attribute.name()) +
                         " holds a line break: " + value.what +
                         " that the host gets spans lines, and breaks the lines of its text");
    }
    for (const HostValue& value : facts.host->values) {
        const XmlAttribute& attribute = *value.attribute;
        const std::string_view text = attribute.value();
        const std::size_t first = text.find_first_not_of(" \t\r\n");
        // A criterion of nothing but white space has no inside to look at, and first would be no
        // valid start for substr.
        if (!value.criterion || reported.count(&attribute) || first == std::string_view::npos)
            continue;
        const std::size_t last = text.find_last_not_of(" \t\r\n");
        const std::string_view inner = text.substr(first, last - first + 1);
        if (!hasLineBreak(inner) || !reported.insert(&attribute).second)
            continue;
        // XML reads CR LF, or a CR or LF alone, as one space, and a tab as one.
        std::string meant;
        // For TW, CR LF, 410 the CR is passed over because LF follows, and the LF becomes the
        // space: "TW 410". inner leaves out white space at the ends, so meant has none there
        // either.
        for (std::size_t i = 0; i < inner.size(); ++i) {
            const char c = inner[i];
            if (c == '\r' && i + 1 < inner.size() && inner[i + 1] == '\n')
                continue;
            meant += c == '\r' || c == '\n' || c == '\t' ? ' ' : c;
        }
        sink.add(facts.offset(attribute),
                 "the " + shown(attribute.name()) + " " + quoted(text) +
                     " holds a line break, which XML reads as a space: criteria are compared "
                     "exactly, so a host that asks for " +
                     quoted(meant) + " does not select this");
    }
}

// A NUL ends a value a host receives, and a criterion a host passes; a value
// that is both is reported once, as the first.
void checkNulInValue(const LintFacts& facts, FindingSink& sink) {
    if (!facts.host)
        return;
    std::set<const XmlAttribute*> reported;
    // A single loop, unlike checkLineBreakInValue: for an attribute that is both a value and a
    // criterion, the order of the facts decides which message it gets.
    for (const HostValue& value : facts.host->values) {
        const XmlAttribute& attribute = *value.attribute;
        const std::string_view text = attribute.value();
        if (!hasNul(text) || !reported.insert(&attribute).second)
            continue;
        // For a value of Tarn, NUL, wick the message quotes "Tarn". find cannot fail here, as
        // hasNul has found the byte.
        if (!value.criterion) {
            sink.add(facts.offset(attribute), "the value of " + quoted(attribute.name()) +
                                                  " holds a NUL byte: the host gets " +
                                                  std::string(value.what) + " only up to it, " +
                                                  quoted(text.substr(0, text.find('\0'))));
        } else {
            // A criterion the host passes can never contain the NUL, so it cannot equal this
            // value. What is left depends on required: an optional criterion can be left empty, a
            // required one cannot.
            sink.add(facts.offset(attribute),
                     "the value of " + quoted(attribute.name()) +
                         " holds a NUL byte, where a host's criterion ends: " +
                         (value.required ? std::string("no call selects this")
                                         : "a host selects this only by leaving " +
                                               std::string(attribute.name()) + " empty"));
        }
    }
}

}  // namespace Sonalith::Tool
