// case-mismatch: the library compares names and criteria exactly, so a block
// named tuning-VLLDP is never read, and an endpoint of operating_mode
// "Stereo" beside others of "stereo" is selected by no host that asks for
// "stereo".
#include <algorithm>
#include <map>
#include <string>

#include "Sections.h"
#include "Selection.h"
#include "ValueSource.h"
#include "lint/LintChecks.h"
#include "lint/Suggestion.h"
#include "source/ShownText.h"

namespace Sonalith::Tool {

namespace {

using Vesk::XmlAttribute;
using Vesk::XmlElement;

// Maps only A to Z, by adding 32 ('S', 83, becomes 's', 115), and leaves other bytes alone, so the
// result does not depend on the locale and multi-byte characters pass unchanged. Two values that
// differ in the case of a non-ASCII letter therefore get different keys.
std::string lowered(std::string_view text) {
    std::string lower(text);
    for (char& c : lower)
        c = c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
    return lower;
}

// The values of one attribute over many elements: each value unlike the
// first of its spellings, in document order, only in case.
class Spellings {
  public:
    Spellings(const LintFacts& facts, FindingSink& sink, const char* owner)
        : facts_(facts), sink_(sink), owner_(owner) {}

    // emplace leaves an existing entry as it is, so the first spelling stays the one that later
    // ones are measured against. For stereo, Stereo, stereo, STEREO the second and fourth are
    // reported, both against the first; the third repeats it exactly and passes.
    void add(const XmlAttribute& attribute) {
        const auto [first, isNew] = first_.emplace(lowered(attribute.value()), &attribute);
        const XmlAttribute& earlier = *first->second;
        if (isNew || earlier.value() == attribute.value())
            return;
        sink_
            .add(facts_.offset(attribute),
                 "the " + std::string(owner_) + " " + shown(attribute.name()) + " " +
                     quoted(attribute.value()) + " differs only in case from " +
                     quoted(earlier.value()) + " at " + facts_.lines.text(facts_.offset(earlier)) +
                     ": criteria are compared exactly, so a host that asks for " +
                     quoted(earlier.value()) + " does not select this; did you mean " +
                     quoted(earlier.value()) + "?")
            .related.push_back(
                facts_.related(facts_.offset(earlier), "the spelling that comes first"));
    }

  private:
    const LintFacts& facts_;
    FindingSink& sink_;
    const char* owner_;
    // The keys are copies, but the values point at the attributes added, which must outlive this
    // object.
    std::map<std::string, const XmlAttribute*> first_;  // by the lowered value
};

}  // namespace

void checkCaseMismatch(const LintFacts& facts, FindingSink& sink) {
    if (!facts.host)
        return;
    const std::vector<std::string_view> blocks(kTuningBlocks.begin(), kTuningBlocks.end());
    for (const XmlElement* profile : facts.host->profiles) {
        for (const XmlElement& child : profile->children()) {
            // An empty result means there is nothing to report for this child.
            const std::string_view known = caseVariantOf(child.name(), blocks);
            if (!known.empty())
                sink.add(facts.offset(child),
                         angled(child.name()) + " differs only in case from " + angled(known) +
                             ": names are compared exactly, so the library never reads it; did "
                             "you mean " +
                             quoted(known) + "?",
                         known)
                    .fixes.push_back(
                        {"Rename to " + std::string(known), facts.renaming(child, known)});
        }
    }
    // Each attribute name gets a Spellings of its own, so a brand is compared only with other
    // brands, not with a model that happens to be spelt alike.
    for (const std::string_view name : criterionAttributes(Criterion::kEndpoint)) {
        Spellings spellings(facts, sink, "endpoint");
        for (const XmlElement* endpoint : facts.host->endpoints) {
            if (const XmlAttribute* attribute = endpoint->findAttribute(name))
                spellings.add(*attribute);
        }
    }
    // Profile types are kept apart too, so an endpoint's type never counts as their earlier
    // spelling.
    Spellings types(facts, sink, "profile");
    for (const XmlElement* profile : facts.host->profiles) {
        if (const XmlAttribute* type = profile->findAttribute("type"))
            types.add(*type);
    }
}

namespace {

// The attributes the library reads on an element, by what the element is.
struct ReadAttributes {
    const XmlElement* element;
    std::vector<std::string_view> names;
};

// Dereferences facts.host, so the caller must have tested it, as checkUnknownAttribute does. The
// result points at elements of the tree and does not own them. The name lists are what attributes
// are compared with, so a name missing here could be reported as a misspelling of another.
std::vector<ReadAttributes> readAttributes(const LintFacts& facts) {
    std::vector<ReadAttributes> read;
    const HostFacts& host = *facts.host;
    if (const XmlElement* version = facts.root.findChild("xml_version"))
        read.push_back({version, {"value"}});
    for (const XmlElement* endpoint : host.endpoints)
        read.push_back({endpoint, criterionAttributes(Criterion::kEndpoint)});
    for (const XmlElement* profile : host.profiles)
        read.push_back({profile, {"type"}});
    // A file may have no setting section, and then no settings are listed.
    if (const XmlElement* setting = settingSection(facts.root)) {
        for (const XmlElement& child : setting->children())
            read.push_back({&child, {"value"}});
    }
    for (const ConstantDefinition& definition : host.constants)
        read.push_back({definition.element, {"target", "gain", "fs_48000"}});
    for (const EntryValue& entry : host.entries)
        read.push_back({entry.element, {"value", "preset"}});
    return read;
}

}  // namespace

// The library finds attributes by their exact name: "Value" or "vaule" on a
// setting is never read, whether or not a "value" stands beside it.
void checkUnknownAttribute(const LintFacts& facts, FindingSink& sink) {
    if (!facts.host)
        return;
    for (const ReadAttributes& read : readAttributes(facts)) {
        for (const XmlAttribute& attribute : read.element->attributes()) {
            const std::string_view name = attribute.name();
            if (std::find(read.names.begin(), read.names.end(), name) != read.names.end())
                continue;
            // Without a close enough name there is no finding, so an attribute unlike those read
            // here passes silently.
            const std::optional<std::string_view> better = suggestedName(name, read.names);
            if (!better)
                continue;
            // When the right name is already there, renaming would give the element two attributes
            // of that name, so the finding then comes without a fix.
            const bool beside = read.element->findAttribute(*better) != nullptr;
            LintFinding& finding =
                sink.add(facts.offset(attribute),
                         "attribute " + quoted(name) + " in " + angled(read.element->name()) +
                             " is never read: names are compared exactly, and the library reads " +
                             quoted(*better) + (beside ? ", which stands beside it" : "") +
                             didYouMean(better),
                         better);
            // Marks just the name; left at 0, the length would be widened by lintReading to the
            // whole attribute. For vaule it is 5 bytes, the same 5 that the edit replaces, so the
            // "=" and the value stay as they are.
            finding.length = name.size();
            if (!beside)
                finding.fixes.push_back(
                    {"rename to " + quoted(*better),
                     {{facts.offset(attribute), name.size(), std::string(*better)}}});
        }
    }
}

}  // namespace Sonalith::Tool
