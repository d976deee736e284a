#include "LintFacts.h"

#include <algorithm>
#include <map>

#include "ShownText.h"
#include "SkippedItems.h"

namespace Sonalith::Tool {

namespace {

using Vesk::XmlAttribute;
using Vesk::XmlElement;

void addEntries(const XmlElement& profile, const TuningQuery& criteria,
                std::vector<EntryValue>& entries) {
    for (const char* blockName : {"tuning-cp", "tuning-vlldp"}) {
        const XmlElement* block = profile.findChild(blockName);
        if (!block)
            continue;
        for (const XmlElement& entry : block->children()) {
            if (entry.children().empty()) {
                entries.push_back({&entry, nullptr, &criteria});
                continue;
            }
            for (const XmlElement& item : entry.children())
                entries.push_back({&item, &entry, &criteria});
        }
    }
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
        if (child.name() != "endpoint")
            continue;
        endpoints.push_back(&child);
        for (const XmlElement& profile : child.children()) {
            if (profile.name() == "profile")
                profiles.push_back(&profile);
        }
    }
    for (const ProfileChoice& choice : choices) {
        if (choice.criteria && choice.selectable())
            addEntries(*choice.candidate.profile, *choice.criteria, entries);
    }
    for (const EntryValue& entry : entries) {
        const auto attributes = entry.element->attributes();
        if (!attributes.empty() && attributes[0].name() == "preset" &&
            findConstant(table, attributes[0].value()))
            takenConstants.emplace(attributes[0].value());
    }

    const auto received = [&](const XmlAttribute* attribute, const char* what) {
        if (attribute)
            values.push_back({attribute, false, what, false});
    };
    if (const XmlElement* version = root.findChild("xml_version"))
        received(version->findAttribute("value"), "the format version");
    if (!endpoints.empty()) {
        received(endpoints.front()->findAttribute("brand"), "the brand");
        received(endpoints.front()->findAttribute("model"), "the model");
    }
    for (const XmlElement* endpoint : endpoints) {
        for (const char* name : {"type", "operating_mode", "brand", "model"}) {
            if (const XmlAttribute* value = endpoint->findAttribute(name))
                values.push_back({value, true, "", name == std::string_view("type")});
        }
        for (const XmlElement& profile : endpoint->children()) {
            if (profile.name() != "profile")
                continue;
            if (const XmlAttribute* type = profile.findAttribute("type"))
                values.push_back({type, true, "", true});
        }
    }
    for (const EntryValue& entry : entries) {
        const auto attributes = entry.element->attributes();
        if (!attributes.empty() && attributes[0].name() == "value")
            received(&attributes[0], "the value");
    }
    if (const XmlElement* setting = root.findChild("setting")) {
        for (const XmlElement& child : setting->children())
            received(child.findAttribute("value"), "the setting");
    }
    // A constant's value reaches a host when it counts (the last definition
    // of its key) and the frequency line or a selectable profile's preset
    // takes it.
    std::map<std::string_view, const XmlAttribute*> last;
    for (const ConstantDefinition& definition : constants) {
        if (definition.attribute)
            last[definition.key] = definition.attribute;
    }
    for (const ConstantDefinition& definition : constants) {
        if (definition.attribute && last.at(definition.key) == definition.attribute &&
            (definition.key == "frequency" || takenConstants.count(definition.key)))
            received(definition.attribute, "the constant");
    }
}

LintFacts::LintFacts(const Reading& r)
    : reading(r), bytes(r.bytes), root(*r.root), lines(r.bytes), elements(r.elements) {
    for (const SkippedItem& item : reading.items) {
        if (endsEarly(bytes, item))
            earlyItems.emplace_back(item.gt, ownEnd(bytes, item).value_or(bytes.size()));
    }
    if (isTuningRoot(root))
        host.emplace(root);
}

}  // namespace Sonalith::Tool
