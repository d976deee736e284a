/*
 * Answers a hover by finding the element under the cursor, classing it with roleOf and choosing a
 * text function for that role. Attributes come first: a live preset, then an attribute the host
 * passes over; otherwise the text is about the whole tag. The text functions compare the element
 * with the one the library's queries pick, so an element that loses out is told why, often with
 * the place of the one that counts. They dereference the analysis's root, which hover checks
 * beforehand. An empty text means there is nothing to show and becomes a null result.
 */
#include "HeaderQueries.h"
#include "Renderers.h"
#include "RootSections.h"
#include "Selection.h"
#include "ValueSource.h"
#include "host/TuningOptions.h"
#include "lsp/Features.h"
#include "lsp/Roles.h"
#include "source/ShownText.h"

namespace Sonalith::Lsp {

namespace {

using Tool::HostProfile;
using Tool::ProfileChoice;
using Vesk::XmlAttribute;
using Vesk::XmlElement;

// The host's lines as an editor shows them: LF where the text has CR LF.
std::string asLines(const std::string& text) {
    std::string lines;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Only a CR directly before an LF is dropped; a CR alone, or as the last byte, stays.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            continue;
        lines += text[i];
    }
    return lines;
}

std::string tuningCommand(const Tool::TuningQuery& q, const std::string& path) {
    return "sonalith tuning " + Tool::tuningOptions(q) + " " + Tool::shellWord(path);
}

// Matches by address, so profile must be an element of this analysis's own tree and not an equal
// copy. Null means the profile is not among the choices, and the callers then show nothing.
const ProfileChoice* choiceOf(const Analysis& analysis, const XmlElement& profile) {
    for (const ProfileChoice& choice : analysis.choices()) {
        if (choice.candidate.profile == &profile)
            return &choice;
    }
    return nullptr;
}

// Why no call gives this profile's text; empty when one does.
std::string whyUnselected(const Analysis& analysis, const ProfileChoice& choice) {
    if (!choice.criteria)
        return "no host call selects this profile: its endpoint lacks type, operating_mode, "
               "brand or model, or it lacks type";
    if (choice.selectable())
        return std::string();
    // From here on the criteria exist but lead to another profile, the one in selected, whose
    // place is given.
    const ElementPlace* selected = analysis.reading().place(*choice.selected->profile);
    return "no host call selects this profile: its criteria " +
           Tool::profileLabel(*choice.criteria) + " select the profile at " +
           (selected ? analysis.place(selected->lt) : std::string("?")) + " first";
}

std::string profileText(const Analysis& analysis, const XmlElement& profile) {
    const ProfileChoice* choice = choiceOf(analysis, profile);
    if (!choice)
        return std::string();
    const std::string why = whyUnselected(analysis, *choice);
    if (!why.empty())
        return why;
    // An empty reason implies that the choice has criteria, so they can be dereferenced from here
    // on. The same criteria go into the command, the rendering and the call that explains a null.
    const std::string command = tuningCommand(*choice->criteria, analysis.path());
    // The library's own rendering: the bytes ParseTuningData returns.
    const std::optional<OutputBuffer> text =
        renderTuningProfile(*analysis.root(), *choice->criteria, analysis.constants());
    if (!text) {
        const HostProfile call = analysis.calls().call(*choice->criteria);
        return "ParseTuningData gives null for this profile: " + call.whyNull + "\n\n" + command;
    }
    return "ParseTuningData gives:\n\n" +
           asLines(std::string(text->text(), static_cast<std::size_t>(text->length()))) + "\n\n" +
           command;
}

// Narrows down in the order in which an entry can be lost: its profile is not selected, its block
// is not the one read, or the whole call gives null. Only then is the entry looked up in what the
// host receives.
std::string entryText(const Analysis& analysis, const Role& role) {
    const ProfileChoice* choice = choiceOf(analysis, *role.profile);
    if (!choice)
        return std::string();
    const std::string why = whyUnselected(analysis, *choice);
    if (!why.empty())
        return why;
    // Compared by address: findChild gives the block that is read, so another element of the same
    // name is one the host passes over.
    if (role.profile->findChild(role.block->name()) != role.block)
        return "a second <" + std::string(role.block->name()) +
               "> in this profile: the host never reads it";
    const HostProfile call = analysis.calls().call(*choice->criteria);
    if (!call.blocks)
        return "no line: ParseTuningData gives null for this profile: " + call.whyNull;
    // The entry is paired with the host's by its position in the block, not by name. This holds
    // only while the host's list has one entry for each child, in the same order: index 2 needs at
    // least three entries there.
    const std::size_t index = indexIn(*role.block, *role.entry);
    for (const Tool::HostBlock& block : *call.blocks) {
        if (block.name == role.block->name() && index < block.entries.size())
            return "the host receives:\n\n" + block.entries[index].name + "=" +
                   block.entries[index].value;
    }
    // Reached when the call has no block of that name or too few entries in it; hover then shows
    // nothing.
    return std::string();
}

std::string settingText(const Analysis& analysis, const XmlElement& setting) {
    const Tool::HostView& view = analysis.hostView();
    if (!view.settings)
        return "ParseSettings gives null: the root is not <device_data>";
    // Settings are paired with the host's lines by position too, counted within the section that
    // settingSection gives.
    const std::size_t index = indexIn(*settingSection(*analysis.root()), setting);
    if (index >= view.settings->size())
        return std::string();
    const Tool::HostEntry& entry = (*view.settings)[index];
    return "ParseSettings gives the line:\n\n" + entry.name + "=" + entry.value;
}

std::string presetText(const Analysis& analysis, const XmlAttribute& preset) {
    const ConstantDefinition* definition = analysis.definitionOf(preset.value());
    if (!definition)
        return "preset " + Tool::quoted(preset.value()) +
               " names no constant: ParseTuningData gives null for a profile that uses it";
    // The value is taken from the constant table, while the definition supplies the place and the
    // name of the attribute.
    const std::string* value = findConstant(analysis.constants(), preset.value());
    const ElementPlace* span = analysis.reading().place(*definition->element);
    return "constant " + Tool::quoted(definition->key) + " = " +
           Tool::quoted(value ? *value : std::string()) + ", defined at " +
           (span ? analysis.place(span->lt) : std::string("?")) + " by " +
           std::string(definition->attribute->name());
}

std::string constantText(const Analysis& analysis, const XmlElement& constant) {
    for (const ConstantDefinition& definition : analysis.definitions()) {
        if (definition.element != &constant)
            continue;
        // This has to come before the lines below, which dereference the attribute.
        if (!definition.attribute)
            return "no target, gain or fs_48000: the constant table skips it";
        // Looking the key up again gives the definition that counts. If a name is defined twice,
        // hovering over the one that lost adds the place of the other; the one that counts gets
        // just its name and value.
        const ConstantDefinition* counting = analysis.definitionOf(definition.key);
        std::string text = "constant " + Tool::quoted(definition.key) + " = " +
                           Tool::quoted(definition.attribute->value());
        if (counting != &definition) {
            const ElementPlace* span = analysis.reading().place(*counting->element);
            text += "; defined again at " + (span ? analysis.place(span->lt) : std::string("?")) +
                    ", which counts";
        }
        return text;
    }
    return std::string();
}

// Gives "?" for an element that has no place in the reading, so the message can still be built.
std::string where(const Analysis& analysis, const XmlElement& element) {
    const ElementPlace* place = analysis.reading().place(element);
    return place ? analysis.place(place->lt) : std::string("?");
}

std::string attributeText(const XmlElement& element, const char* name) {
    const XmlAttribute* attribute = element.findAttribute(name);
    return attribute ? Tool::quoted(attribute->value()) : std::string("(none)");
}

// Describes a direct child of the root. The checks go from the general to the particular: a name
// the library does not know, then a repeated section of which only the first counts, then the text
// for its kind.
std::string sectionText(const Analysis& analysis, const XmlElement& child) {
    const XmlElement& root = *analysis.root();
    const RootSectionInfo* section = rootSectionOf(child);
    if (!section)
        return "the library never reads " + Tool::angled(child.name()) + " in <device_data>";
    const XmlElement* first = root.findChild(child.name());
    if (section->firstOnly && first != &child)
        return "a second " + Tool::angled(child.name()) +
               " in <device_data>: the host never reads "
               "it; the first, at " +
               where(analysis, *first) + ", counts";
    // The first three kinds return from within the switch; an endpoint leaves it, because its text
    // is put together in steps below.
    switch (section->section) {
        case RootSection::kFormatVersion: {
            const XmlAttribute* value = headerAttribute(root, HeaderValue::kFormatVersion);
            return value ? "GetFormatVersion writes " + Tool::quoted(value->value())
                         : "no value attribute: GetFormatVersion writes nothing";
        }
        case RootSection::kSetting:
            return "ParseSettings gives a line for each of its children (" +
                   std::to_string(child.childCount()) + ")";
        case RootSection::kConstant:
            return "the constant table is filled from its children (" +
                   std::to_string(child.childCount()) +
                   "); a later definition of a name replaces an earlier one";
        case RootSection::kEndpoint:
            break;
    }
    std::string text =
        "an endpoint: ParseTuningData selects it by type " + attributeText(child, "type") +
        ", operating_mode " + attributeText(child, "operating_mode") + ", brand " +
        attributeText(child, "brand") + " and model " + attributeText(child, "model");
    // Stops at the first attribute that is missing, since one is enough to keep every call from
    // selecting the endpoint.
    for (const std::string_view name : criterionAttributes(Criterion::kEndpoint)) {
        if (!child.findAttribute(name)) {
            text += "; it lacks " + std::string(name) + ", so no call selects it";
            break;
        }
    }
    // The remark is made on the root's first endpoint only, and both attributes must be there for
    // anything to be written.
    if (&child == root.findChild("endpoint")) {
        const XmlAttribute* brand = headerAttribute(root, HeaderValue::kBrand);
        const XmlAttribute* model = headerAttribute(root, HeaderValue::kModel);
        text += brand && model ? "; GetBrandAndModel writes its brand and model"
                               : "; GetBrandAndModel writes nothing: it lacks brand or model";
    }
    return text;
}

// What the host makes of an element that is no entry, profile, setting or
// constant: the root, a section, a block, or something it never reads.
std::string otherText(const Analysis& analysis, const ElementPlace& place, const Role& role) {
    const Tool::Reading& reading = analysis.reading();
    // The root is dealt with before the walk below, which looks for an ancestor whose parent is
    // the root.
    if (reading.isRoot(place))
        return Tool::isTuningRoot(*place.element)
                   ? "the root <device_data>: every query reads the file from here"
                   : "the root is " + Tool::angled(place.element->name()) +
                         ", not <device_data>: ParseSettings and ParseTuningData give null";
    if (!Tool::isTuningRoot(*analysis.root()))
        return "the host reads nothing of a file whose root is not <device_data>";
    // The outermost ancestor below the root, and the element just below that.
    std::vector<const ElementPlace*> chain{&place};
    // Climbs until the parent is the root, so the chain's size is the depth below it. For an
    // element directly in a profile the chain is that element, the profile and the endpoint, which
    // makes 3; for one directly in an endpoint it is 2.
    while (!reading.isRoot(reading.parentOf(*chain.back())))
        chain.push_back(&reading.parentOf(*chain.back()));
    const XmlElement& top = *chain.back()->element;
    if (chain.size() == 1)
        return sectionText(analysis, top);
    const std::string unread = sectionText(analysis, top);
    const RootSectionInfo* section = rootSectionOf(top);
    // The same rule as in sectionText: the section must be known and, where only the first counts,
    // be that first one. Without this, the messages below would describe elements in an unread
    // section as if they were read.
    const bool read =
        section && (!section->firstOnly || analysis.root()->findChild(top.name()) == &top);
    if (!read)
        return "inside " + Tool::angled(top.name()) + " at " + where(analysis, top) +
               ", which the host never reads";
    if (role.kind == Role::kBlock) {
        if (role.profile->findChild(role.block->name()) != role.block)
            return "a second " + Tool::angled(role.block->name()) +
                   " in this profile: the host never reads it";
        return "its entries (" + std::to_string(role.block->childCount()) +
               ") give the lines after \"[" + std::string(role.block->name()) +
               "] :\" in the profile's text";
    }
    const XmlElement& parent = *reading.parentOf(place).element;
    // Depth 3 inside a profile but in no block: a direct child of the profile that roleOf did not
    // class as a block.
    if (role.profile && !role.block && chain.size() == 3)
        return "the library never reads " + Tool::angled(place.element->name()) +
               " in <profile>: only <tuning-cp> and <tuning-vlldp> reach the host";
    if (role.endpoint && chain.size() == 2)
        return "the library never reads " + Tool::angled(place.element->name()) + " in <endpoint>";
    return "inside " + Tool::angled(parent.name()) + " at " + where(analysis, parent) +
           ", whose children the host never reads";
}

}  // namespace

Json hover(const Analysis& analysis, std::size_t offset) {
    if (!analysis.root())
        return nullptr;
    const ElementPlace* span = analysis.reading().elementAt(offset);
    if (!span)
        return nullptr;
    // On its start tag or its close tag; the content between is its children's.
    const bool onStart = offset < span->tagEnd;
    // In "<a>x</a>" an offset of 3 is past the start tag and before the close tag at 4, so there
    // is no hover for this element.
    if (!onStart && offset < span->closeLt)
        return nullptr;
    const Role role = roleOf(analysis, *span);
    std::string text;
    // Starts as the whole tag under the cursor; the two attribute cases below narrow it.
    std::pair<std::size_t, std::size_t> range =
        onStart ? std::make_pair(span->lt, span->tagEnd) : std::make_pair(span->closeLt, span->end);
    // Null on a close tag, so neither attribute case can apply there.
    const AttributePlace* attribute =
        onStart ? analysis.reading().attributeAt(*span, offset) : nullptr;
    const XmlAttribute* live = livePreset(role);
    // True only in the block the host reads. In a repeated block the attribute case is skipped and
    // entryText explains that the block itself is not read.
    const bool readEntry = (role.kind == Role::kEntry || role.kind == Role::kItem) &&
                           role.profile->findChild(role.block->name()) == role.block;
    // Tested before the next case, which would otherwise say of a preset in use that the host
    // never reads it.
    if (attribute && attribute->attribute == live) {
        text = presetText(analysis, *attribute->attribute);
        range = {attribute->valueBegin, attribute->valueEnd};
    } else if (attribute && readEntry && valueKindOf(*attribute->attribute) != ValueKind::kEmpty) {
        // Tells the two reasons apart: an entry whose children give the values has no use for its
        // own attribute, while elsewhere another attribute already supplies the value.
        const bool items = role.kind == Role::kEntry && givesItems(*role.element);
        text = "the host never reads this " + std::string(attribute->attribute->name()) +
               (items ? ": an entry with children gives their items instead"
                      : ": an entry's value is its first attribute");
        // Runs from the name through the closing quote, hence the one past valueEnd; the range of
        // a preset covers just the text between the quotes.
        range = {attribute->name, attribute->valueEnd + 1};
    } else if (role.kind == Role::kProfile) {
        text = profileText(analysis, *span->element);
    } else if (role.kind == Role::kEntry || role.kind == Role::kItem) {
        text = entryText(analysis, role);
    } else if (role.kind == Role::kSetting) {
        text = settingText(analysis, *span->element);
    } else if (role.kind == Role::kConstant) {
        text = constantText(analysis, *span->element);
    } else {
        text = otherText(analysis, *span, role);
    }
    if (text.empty())
        return nullptr;
    return {{"contents", {{"kind", "plaintext"}, {"value", text}}},
            {"range", analysis.range(range.first, range.second)}};
}

}  // namespace Sonalith::Lsp
