#include "Renderers.h"
#include "ValueSource.h"
#include "lsp/Features.h"
#include "lsp/Roles.h"
#include "output/TuningOptions.h"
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
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            continue;
        lines += text[i];
    }
    return lines;
}

std::string tuningCommand(const Tool::TuningQuery& q, const std::string& path) {
    return "sonalith tuning " + Tool::tuningOptions(q) + " " + Tool::shellWord(path);
}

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

std::string entryText(const Analysis& analysis, const Role& role) {
    const ProfileChoice* choice = choiceOf(analysis, *role.profile);
    if (!choice)
        return std::string();
    const std::string why = whyUnselected(analysis, *choice);
    if (!why.empty())
        return why;
    if (role.profile->findChild(role.block->name()) != role.block)
        return "a second <" + std::string(role.block->name()) +
               "> in this profile: the host never reads it";
    const HostProfile call = analysis.calls().call(*choice->criteria);
    if (!call.blocks)
        return "no line: ParseTuningData gives null for this profile: " + call.whyNull;
    const std::size_t index = indexIn(*role.block, *role.entry);
    for (const Tool::HostBlock& block : *call.blocks) {
        if (block.name == role.block->name() && index < block.entries.size())
            return "the host receives:\n\n" + block.entries[index].name + "=" +
                   block.entries[index].value;
    }
    return std::string();
}

std::string settingText(const Analysis& analysis, const XmlElement& setting) {
    const Tool::HostView& view = analysis.hostView();
    if (!view.settings)
        return "ParseSettings gives null: the root is not <device_data>";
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
        if (!definition.attribute)
            return "no target, gain or fs_48000: the constant table skips it";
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

}  // namespace

Json hover(const Analysis& analysis, std::size_t offset) {
    if (!analysis.root())
        return nullptr;
    const ElementPlace* span = analysis.reading().elementAt(offset);
    if (!span)
        return nullptr;
    const Role role = roleOf(analysis, *span);
    std::string text;
    std::pair<std::size_t, std::size_t> range{span->lt, span->tagEnd};
    const AttributePlace* attribute =
        offset < span->tagEnd ? analysis.reading().attributeAt(*span, offset) : nullptr;
    if (attribute && attribute->attribute == livePreset(role)) {
        text = presetText(analysis, *attribute->attribute);
        range = {attribute->valueBegin, attribute->valueEnd};
    } else if (attribute && (role.kind == Role::kEntry || role.kind == Role::kItem) &&
               valueKindOf(*attribute->attribute) != ValueKind::kEmpty) {
        text = "the host never reads this " + std::string(attribute->attribute->name()) +
               ": an entry's value is its first attribute";
        range = {attribute->name, attribute->valueEnd + 1};
    } else if (role.kind == Role::kProfile && offset < span->tagEnd) {
        text = profileText(analysis, *span->element);
    } else if (role.kind == Role::kEntry || role.kind == Role::kItem) {
        text = entryText(analysis, role);
    } else if (role.kind == Role::kSetting) {
        text = settingText(analysis, *span->element);
    } else if (role.kind == Role::kConstant) {
        text = constantText(analysis, *span->element);
    }
    if (text.empty())
        return nullptr;
    return {{"contents", {{"kind", "plaintext"}, {"value", text}}},
            {"range", analysis.range(range.first, range.second)}};
}

}  // namespace Sonalith::Lsp
