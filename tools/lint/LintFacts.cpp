#include "lint/LintFacts.h"

#include <algorithm>
#include <map>

#include "HeaderQueries.h"
#include "Selection.h"
#include "ValueSource.h"
#include "source/ShownText.h"
#include "source/SkippedItems.h"

namespace Sonalith::Tool {

namespace {

using Vesk::XmlAttribute;
using Vesk::XmlElement;

void addEntries(const XmlElement& profile, const TuningQuery& criteria,
                std::vector<EntryValue>& entries) {
    for (const std::string_view blockName : kTuningBlocks) {
        const XmlElement* block = profile.findChild(blockName);
        if (!block)
            continue;
        for (const XmlElement& entry : block->children()) {
            if (!givesItems(entry)) {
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
        if (!isEndpoint(child))
            continue;
        endpoints.push_back(&child);
        for (const XmlElement& profile : child.children()) {
            if (isProfile(profile))
                profiles.push_back(&profile);
        }
    }
    for (const ProfileChoice& choice : choices) {
        if (choice.criteria && choice.selectable())
            addEntries(*choice.candidate.profile, *choice.criteria, entries);
    }
    for (const EntryValue& entry : entries) {
        const ValueSource source = valueSourceOf(*entry.element);
        if (source.kind == ValueKind::kConstant && findConstant(table, source.attribute->value()))
            takenConstants.emplace(source.attribute->value());
    }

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

std::size_t LintFacts::valueOffset(const XmlAttribute& attribute) const {
    // Only white space and '=' stand between a stored attribute's name and
    // its opening quote.
    return bytes.find_first_of("\"'", offset(attribute) + attribute.name().size()) + 1;
}

LintFacts::LintFacts(const Reading& r)
    : reading(r),
      bytes(r.bytes),
      root(*r.root),
      lines(r.bytes),
      elements(r.elements),
      encoding(encodingDeclaration(r)),
      entities(declaredEntities(r)) {
    for (const SkippedItem& item : reading.items) {
        if (endsEarly(bytes, item))
            earlyItems.emplace_back(item.gt, ownEnd(bytes, item).value_or(bytes.size()));
    }
    if (isTuningRoot(root))
        host.emplace(root);
}

}  // namespace Sonalith::Tool
