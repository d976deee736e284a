/*
 * Gathers, before any check runs, the facts about one file that the checks share. LintFacts holds
 * references into a Reading, notes the skipped items that ended early and, for a root that
 * isTuningRoot accepts, builds HostFacts. That constructor works in stages that must keep their
 * order: the entries come from the selectable choices, the taken constants from the entries, and
 * the values and names from all of these. The remaining methods turn elements and offsets into the
 * wording, lengths and edits of findings.
 */
#include "lint/LintFacts.h"

#include <algorithm>

#include "ByteSet.h"
#include "CountingDefinition.h"
#include "HeaderQueries.h"
#include "ProfileElements.h"
#include "Selection.h"
#include "ValueSource.h"
#include "source/ShownText.h"
#include "source/SkippedItems.h"

namespace Sonalith::Tool {

namespace {

using Vesk::XmlAttribute;
using Vesk::XmlElement;

// Each entry keeps the address of criteria, not a copy, so criteria must outlive entries; the
// constructor passes those held by its own choices.
void addEntries(const XmlElement& profile, const TuningQuery& criteria,
                std::vector<EntryValue>& entries) {
    forEachValuedElement(
        profile, [&](const XmlElement&, const XmlElement& element, const XmlElement* entry) {
            entries.push_back({&element, entry, &criteria});
        });
}

}  // namespace

std::string EntryValue::what() const {
    if (!entry)
        return "entry " + angled(element->name());
    return "sub-entry " + angled(element->name()) + " of " + angled(entry->name());
}

std::string EntryValue::empty() const {
    return entry ? "[" + shown(element->name()) + ":]" : shown(element->name()) + "=";
}

std::string EntryValue::label() const {
    return profileLabel(*criteria);
}

HostFacts::HostFacts(const XmlElement& root)
    : table(constantsOf(root)),
      constants(constantDefinitions(root)),
      choices(profileChoices(root)) {
    for (const ConstantDefinition& definition : constants) {
        if (definition.attribute)
            constantNames.push_back(definition.key);
    }
    for (const XmlElement& child : root.children()) {
        if (!isEndpoint(child))
            continue;
        endpoints.push_back(&child);
        for (const XmlElement& profile : child.children()) {
            if (isProfile(profile))
                profiles.push_back(&profile);
        }
    }
    // A profile that stands in several selectable choices adds its entries once for each, so a
    // check that must report an element once has to keep its own set.
    for (const ProfileChoice& choice : choices) {
        if (choice.criteria && choice.selectable())
            addEntries(*choice.candidate.profile, *choice.criteria, entries);
    }
    // A preset whose name the table lacks is left out. This has to run before the last loop of the
    // constructor, which asks this set which constants reach a host.
    for (const EntryValue& entry : entries) {
        const ValueSource source = valueSourceOf(*entry.element);
        if (source.kind == ValueKind::kConstant && findConstant(table, source.attribute->value()))
            takenConstants.emplace(source.attribute->value());
    }

    // A null attribute adds nothing, so the lookups below can pass their results on without
    // testing them.
    const auto received = [&](const XmlAttribute* attribute, const char* what) {
        if (attribute)
            values.push_back({attribute, false, what, false});
    };
    received(headerAttribute(root, HeaderValue::kFormatVersion), "the format version");
    received(headerAttribute(root, HeaderValue::kBrand), "the brand");
    received(headerAttribute(root, HeaderValue::kModel), "the model");
    for (const XmlElement* endpoint : endpoints) {
        for (const std::string_view name : criterionAttributes(Criterion::kEndpoint)) {
            if (const XmlAttribute* value = endpoint->findAttribute(name))
                values.push_back({value, true, "", name == "type"});
        }
        // Every profile's type counts here, whether or not the profile can be selected, unlike the
        // entry values that follow.
        for (const XmlElement& profile : endpoint->children()) {
            if (!isProfile(profile))
                continue;
            if (const XmlAttribute* type = profile.findAttribute("type"))
                values.push_back({type, true, "", true});
        }
    }
    for (const EntryValue& entry : entries) {
        const ValueSource source = valueSourceOf(*entry.element);
        if (source.kind == ValueKind::kText)
            received(source.attribute, "the value");
    }
    if (const XmlElement* setting = settingSection(root)) {
        for (const XmlElement& child : setting->children())
            received(settingValueOf(child), "the setting");
    }
    if (const XmlElement* setting = settingSection(root)) {
        for (const XmlElement& child : setting->children())
            names.push_back({&child, "setting"});
    }
    for (const EntryValue& entry : entries) {
        if (entry.entry && (names.empty() || names.back().element != entry.entry))
            names.push_back({entry.entry, "entry"});
        names.push_back({entry.element, entry.entry ? "sub-entry" : "entry"});
    }
    // A constant's value reaches a host when it counts (the last definition
    // of its key) and the frequency line or a selectable profile's preset
    // takes it.
    const std::vector<bool> counts = countingDefinitions(constants);
    // counts runs parallel to constants, so one index serves both.
    for (std::size_t i = 0; i < constants.size(); ++i) {
        const ConstantDefinition& definition = constants[i];
        if (counts[i] && (definition.key == "frequency" || takenConstants.count(definition.key)))
            received(definition.attribute, "the constant");
    }
}

// The reading must have a root, which is dereferenced here, and must outlive these facts.
LintFacts::LintFacts(const Reading& r)
    : reading(r),
      bytes(r.bytes),
      root(*r.root),
      lines(r.lines),
      elements(r.elements),
      encoding(encodingDeclaration(r)),
      entities(declaredEntities(r)) {
    for (const SkippedItem& item : reading.items) {
        // An item with no end of its own is taken to reach the end of the bytes.
        if (endsEarly(bytes, item))
            earlyItems.emplace_back(item.gt, ownEnd(bytes, item).value_or(bytes.size()));
    }
    if (isTuningRoot(root))
        host.emplace(root);
}

bool LintFacts::dropped(const XmlElement& element,
                        std::initializer_list<std::string_view> names) const {
    for (const DroppedName& d : reading.dropped) {
        if (d.element != &element)
            continue;
        const std::string_view name = bytes.substr(d.name, d.nameEnd - d.name);
        for (const std::string_view wanted : names) {
            if (name == wanted)
                return true;
        }
    }
    return false;
}

// In "off/>", a line break, then "<x value=", the break is at 5 and the ">" at 4; the "/" before
// it moves the offset to 3, just after "off".
std::optional<std::size_t> LintFacts::missingQuote(std::string_view value) {
    const std::size_t lineBreak = value.find_first_of("\r\n");
    if (lineBreak == std::string_view::npos || value.find('<', lineBreak) == std::string_view::npos)
        return std::nullopt;
    const std::size_t gt = value.find('>');
    // With no ">" in the value, gt is npos, the largest offset, so the line break is chosen.
    std::size_t at = gt < lineBreak ? gt : lineBreak;
    if (gt < lineBreak && gt > 0 && value[gt - 1] == '/')
        --at;
    while (at > 0 && Vesk::Bytes::kSpace.contains(value[at - 1]))
        --at;
    return at;
}

LintRelated LintFacts::related(std::size_t at, std::string message) const {
    return {at, reading.constructEnd(at) - at, std::move(message)};
}

std::vector<LintEdit> LintFacts::renaming(const XmlElement& element, std::string_view name) const {
    // The element must belong to this reading, as its place is dereferenced unchecked.
    const ElementPlace& place = *reading.place(element);
    // The "<" is not part of the name: with lt at 10 and nameEnd at 13 the length is 2, and the
    // edit starts at 11.
    const std::size_t length = place.nameEnd - place.lt - 1;
    std::vector<LintEdit> edits{{place.lt + 1, length, std::string(name)}};
    // Equal offsets mean there is no separate close tag to edit; otherwise 2 steps over its "</".
    if (place.closeLt != place.tagEnd)
        edits.push_back({place.closeLt + 2, length, std::string(name)});
    return edits;
}

}  // namespace Sonalith::Tool
