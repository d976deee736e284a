#include "HostView.h"

#include "Constants.h"
#include "Document.h"
#include "ShownText.h"

namespace Sonalith::Tool {

namespace {

using Vesk::XmlAttribute;
using Vesk::XmlElement;

// The library copies names and values as C strings: they end at a NUL.
std::string upToNul(std::string_view text) {
    return std::string(text.substr(0, text.find('\0')));
}

bool hasNul(std::string_view text) {
    return text.find('\0') != std::string_view::npos;
}

// The attribute equals wanted, or wanted is empty and any value will do; never
// a missing attribute.
using ExactKey = std::array<std::string_view, 5>;

std::optional<ExactKey> exactKey(const XmlElement& endpoint, const XmlElement& profile) {
    ExactKey key;
    const char* names[] = {"type", "operating_mode", "brand", "model"};
    for (std::size_t i = 0; i < 4; ++i) {
        const XmlAttribute* attribute = endpoint.findAttribute(names[i]);
        if (!attribute)
            return std::nullopt;
        key[i] = attribute->value();
    }
    const XmlAttribute* type = profile.findAttribute("type");
    if (!type)
        return std::nullopt;
    key[4] = type->value();
    return key;
}

// An element's value by its first attribute, as the host's text holds it:
// "value" gives its text, "preset" the constant it names (null when there is
// none), any other attribute or none the empty text.
std::optional<std::string> resolve(const XmlElement& element, const ConstantTable& table,
                                   const XmlAttribute*& missingPreset) {
    const auto attributes = element.attributes();
    if (attributes.empty())
        return std::string();
    const XmlAttribute& first = attributes[0];
    if (first.name() == "value")
        return upToNul(first.value());
    if (first.name() == "preset") {
        if (const std::string* value = findConstant(table, first.value()))
            return upToNul(*value);
        missingPreset = &first;
        return std::nullopt;
    }
    return std::string();
}

std::string missingPresetReason(const XmlAttribute& preset, const char* block,
                                const std::string& where) {
    return "preset " + quoted(preset.value()) + " of " + block + " entry " + quoted(where) +
           " names no constant";
}

// The two blocks as renderPresets writes them, or none with the reason.
std::optional<std::vector<HostBlock>> render(const XmlElement& profile, const ConstantTable& table,
                                             std::string& why) {
    std::vector<HostBlock> blocks;
    for (const char* name : {"tuning-cp", "tuning-vlldp"}) {
        const XmlElement* block = profile.findChild(name);
        if (!block)
            continue;
        HostBlock host{name, {}};
        for (const XmlElement& entry : block->children()) {
            const XmlAttribute* missing = nullptr;
            std::string value;
            if (entry.children().empty()) {
                const auto resolved = resolve(entry, table, missing);
                if (!resolved) {
                    why = missingPresetReason(*missing, name, std::string(entry.name()));
                    return std::nullopt;
                }
                value = *resolved;
            } else {
                for (const XmlElement& item : entry.children()) {
                    const auto resolved = resolve(item, table, missing);
                    if (!resolved) {
                        why = missingPresetReason(
                            *missing, name,
                            std::string(entry.name()) + "/" + std::string(item.name()));
                        return std::nullopt;
                    }
                    // The item's name goes in whole; the entry's value ends at the
                    // first NUL of all of them.
                    value.append("[").append(item.name()).append(":").append(*resolved);
                    value.append("]");
                }
                value = upToNul(value);
            }
            host.entries.push_back({upToNul(entry.name()), std::move(value)});
        }
        blocks.push_back(std::move(host));
    }
    return blocks;
}

std::optional<std::string> attributeText(const XmlElement* element, const char* name) {
    const XmlAttribute* attribute = element ? element->findAttribute(name) : nullptr;
    if (!attribute)
        return std::nullopt;
    return upToNul(attribute->value());
}

// visit(endpoint, profile) for every profile of every endpoint under root, in
// document order.
template <class Visit>
void forEachProfile(const XmlElement& root, Visit visit) {
    for (const XmlElement& endpoint : root.children()) {
        if (endpoint.name() != "endpoint")
            continue;
        for (const XmlElement& profile : endpoint.children()) {
            if (profile.name() == "profile")
                visit(endpoint, profile);
        }
    }
}

bool needsQuotes(std::string_view part) {
    return part.empty() || part.find_first_of("/ \"") != std::string_view::npos;
}

}  // namespace

std::string missingPreset(const XmlElement& profile, const ConstantTable& table) {
    std::string why;
    render(profile, table, why);
    return why;
}

std::optional<TuningQuery> narrowestCriteria(const XmlElement& endpoint,
                                             const XmlElement& profile) {
    const std::optional<ExactKey> key = exactKey(endpoint, profile);
    if (!key || hasNul((*key)[0]) || hasNul((*key)[4]))
        return std::nullopt;
    const auto open = [](std::string_view value) {
        return hasNul(value) ? std::string() : std::string(value);
    };
    return TuningQuery{std::string((*key)[0]), open((*key)[1]), open((*key)[2]), open((*key)[3]),
                       std::string((*key)[4])};
}

ProfileIndex::ProfileIndex(const XmlElement& root) : root_(root) {
    forEachProfile(root, [this](const XmlElement& endpoint, const XmlElement& profile) {
        if (const auto key = exactKey(endpoint, profile))
            first_.emplace(*key, Selection{&endpoint, &profile});
    });
}

std::optional<Selection> ProfileIndex::select(const TuningQuery& q) const {
    if (q.operatingMode.empty() || q.brand.empty() || q.model.empty())
        return selectProfile(root_, q);
    const auto found =
        first_.find({q.endpointType, q.operatingMode, q.brand, q.model, q.profileType});
    if (found == first_.end())
        return std::nullopt;
    return found->second;
}

std::vector<ProfileChoice> profileChoices(const XmlElement& root) {
    const ProfileIndex index(root);
    std::vector<ProfileChoice> choices;
    forEachProfile(root, [&](const XmlElement& endpoint, const XmlElement& profile) {
        ProfileChoice choice{{&endpoint, &profile}, narrowestCriteria(endpoint, profile), {}};
        if (choice.criteria)
            choice.selected = index.select(*choice.criteria);
        choices.push_back(std::move(choice));
    });
    return choices;
}

TuningCalls::TuningCalls(const XmlElement& root)
    : root_(root), tuningRoot_(isTuningRoot(root)), index_(root), table_(constantsOf(root)) {
    if (const std::string* frequency = findConstant(table_, "frequency"))
        frequency_ = upToNul(*frequency);
}

HostProfile TuningCalls::call(const TuningQuery& criteria) const {
    HostProfile result{criteria, std::nullopt, std::nullopt, std::string()};
    if (!tuningRoot_) {
        result.whyNull = "the root element is " + quoted(root_.name()) + ", not \"device_data\"";
        return result;
    }
    result.selection = index_.select(criteria);
    if (!result.selection)
        result.whyNull = "no endpoint and profile fit these criteria";
    else if (!frequency_)
        result.whyNull = "no constant gives \"frequency\"";
    else
        result.blocks = render(*result.selection->profile, table_, result.whyNull);
    return result;
}

HostView viewAsHost(const XmlElement& root) {
    HostView view;
    view.tuningRoot = isTuningRoot(root);
    if (!view.tuningRoot)
        return view;
    view.formatVersion = attributeText(root.findChild("xml_version"), "value");
    const XmlElement* firstEndpoint = root.findChild("endpoint");
    view.brand = attributeText(firstEndpoint, "brand");
    view.model = attributeText(firstEndpoint, "model");

    view.settings.emplace();
    if (const XmlElement* setting = root.findChild("setting")) {
        for (const XmlElement& child : setting->children()) {
            view.settings->push_back(
                {upToNul(child.name()), attributeText(&child, "value").value_or(std::string())});
        }
    }

    const TuningCalls calls(root);
    view.frequency = calls.frequency();
    for (const ProfileChoice& choice : profileChoices(root)) {
        if (choice.selectable())
            view.profiles.push_back(calls.call(*choice.criteria));
    }
    return view;
}

std::string settingsText(const std::vector<HostEntry>& entries) {
    std::string text;
    for (const HostEntry& entry : entries) {
        if (!text.empty())
            text += "\r\n";
        text += entry.name + "=" + entry.value;
    }
    return text;
}

std::string tuningText(const std::string& frequency, const std::vector<HostBlock>& blocks) {
    std::string text = "frequency=" + frequency;
    for (const HostBlock& block : blocks) {
        text += "\r\n\r\n[" + block.name + "] :";
        for (const HostEntry& entry : block.entries)
            text += "\r\n" + entry.name + "=" + entry.value;
    }
    return text;
}

std::string profileLabel(const TuningQuery& criteria) {
    std::string label;
    for (const std::string* part : {&criteria.endpointType, &criteria.operatingMode,
                                    &criteria.brand, &criteria.model, &criteria.profileType}) {
        if (!label.empty())
            label += "/";
        label += needsQuotes(*part) ? quoted(*part) : shown(*part);
    }
    return label;
}

}  // namespace Sonalith::Tool
