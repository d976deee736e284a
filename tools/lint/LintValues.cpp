// The checks of values a host gets other than their author likely meant: a
// setting given twice, white space at the ends of a value, preset or
// criterion, and an entry's own value beside the children that give it.
#include <map>
#include <set>

#include "ByteSet.h"
#include "Bytes.h"
#include "ConstantTable.h"
#include "ValueSource.h"
#include "lint/LintChecks.h"
#include "source/ShownText.h"

namespace Sonalith::Tool {

namespace {

using Vesk::XmlAttribute;
using Vesk::XmlElement;

// Space, tab, CR and LF, as the reader skips them.
bool isSpace(char c) {
    return Vesk::Bytes::kSpace.contains(c);
}

// "starts", "ends", "starts and ends", or null when neither end is white
// space. A line break in a value the host receives is line-break-in-value's:
// then only a space or tab counts here.
const char* whiteSpaceEnds(std::string_view value, bool lineBreaks) {
    const auto white = [&](char c) { return lineBreaks ? isSpace(c) : c == ' ' || c == '\t'; };
    const bool starts = !value.empty() && white(value.front());
    const bool ends = !value.empty() && white(value.back());
    return starts && ends ? "starts and ends" : starts ? "starts" : ends ? "ends" : nullptr;
}

std::string trimmed(std::string_view value) {
    while (!value.empty() && isSpace(value.front()))
        value.remove_prefix(1);
    while (!value.empty() && isSpace(value.back()))
        value.remove_suffix(1);
    return std::string(value);
}

}  // namespace

// Settings keep every child in order, so a name given twice reaches the host
// twice; a host that looks a setting up by name finds only one of the lines.
void checkDuplicateSetting(const LintFacts& facts, FindingSink& sink) {
    if (!facts.host)
        return;
    const XmlElement* setting = settingSection(facts.root);
    if (!setting)
        return;
    const auto line = [](const XmlElement& child) {
        const XmlAttribute* value = settingValueOf(child);
        return std::string(bytes::untilNul(child.name())) + "=" +
               std::string(value ? bytes::untilNul(value->value()) : std::string_view());
    };
    std::map<std::string_view, const XmlElement*> first;  // by the name the host gets
    for (const XmlElement& child : setting->children()) {
        const auto [earlier, isFirst] = first.emplace(bytes::untilNul(child.name()), &child);
        if (isFirst)
            continue;
        sink.add(facts.offset(child),
                 "setting " + angled(child.name()) + " is given again (first at " +
                     facts.place(*earlier->second) + "): the host gets both lines, " +
                     quoted(line(*earlier->second)) + " and " + quoted(line(child)));
    }
}

// The library neither trims values nor criteria: `value=" 120"` gives the host
// "crossover= 120", `operating_mode="stereo "` is selected by no host that
// asks for "stereo", `preset="low "` names a constant "low ".
void checkWhiteSpaceAroundValue(const LintFacts& facts, FindingSink& sink) {
    if (!facts.host)
        return;
    std::set<const XmlAttribute*> reported;  // a value reached in two ways: once
    for (const HostValue& reached : facts.host->values) {
        const XmlAttribute& attribute = *reached.attribute;
        const char* ends = whiteSpaceEnds(attribute.value(), reached.criterion);
        if (!ends || !reported.insert(&attribute).second)
            continue;
        const std::string value = quoted(attribute.value());
        if (reached.criterion) {
            sink.add(facts.offset(attribute),
                     "the " + shown(attribute.name()) + " " + value + " " + ends +
                         " with white space: criteria are compared exactly, so a host that "
                         "asks for " +
                         quoted(trimmed(attribute.value())) + " does not select this");
        } else {
            sink.add(facts.offset(attribute),
                     "the value of " + quoted(attribute.name()) + ", " + value + ", " + ends +
                         " with white space: the host gets " + reached.what +
                         " as written, white space and all");
        }
    }
    for (const EntryValue& entry : facts.host->entries) {
        const ValueSource source = valueSourceOf(*entry.element);
        if (source.kind != ValueKind::kConstant)
            continue;
        const XmlAttribute& preset = *source.attribute;
        if (const char* ends = whiteSpaceEnds(preset.value(), true))
            sink.add(facts.offset(preset),
                     "the preset " + quoted(preset.value()) + " of " + entry.what() + " " + ends +
                         " with white space: it names the constant " + quoted(preset.value()) +
                         ", not " + quoted(trimmed(preset.value())));
    }
}

// An entry with children gets its value from them ("[name:value]" each); its
// own value or preset is not read, not even looked up.
void checkIgnoredEntryValue(const LintFacts& facts, FindingSink& sink) {
    if (!facts.host)
        return;
    for (const ProfileChoice& choice : facts.host->choices) {
        if (!choice.criteria || !choice.selectable())
            continue;
        for (const XmlElement& block : choice.candidate.profile->children()) {
            if (&block != choice.candidate.profile->findChild(block.name()) ||
                !isTuningBlock(block))
                continue;
            for (const XmlElement& entry : block.children()) {
                if (!givesItems(entry))
                    continue;
                // One that would give its value were it without children.
                for (const XmlAttribute& attribute : entry.attributes()) {
                    if (valueKindOf(attribute) == ValueKind::kEmpty)
                        continue;
                    sink.add(facts.offset(attribute),
                             "entry " + angled(entry.name()) +
                                 " has children, which give its value: its own " +
                                 std::string(attribute.name()) + " " + quoted(attribute.value()) +
                                 " never reaches the host");
                    break;
                }
            }
        }
    }
}

}  // namespace Sonalith::Tool

namespace Sonalith::Tool {

using Vesk::XmlAttribute;

// An entry's value is its first attribute: a preset after a value (or a
// value after a preset) is never read, not even looked up.
void checkSecondValueSource(const LintFacts& facts, FindingSink& sink) {
    if (!facts.host)
        return;
    for (const EntryValue& entry : facts.host->entries) {
        const ValueSource source = valueSourceOf(*entry.element);
        if (source.kind == ValueKind::kEmpty)
            continue;
        for (const XmlAttribute& later : entry.element->attributes()) {
            const ValueKind kind = valueKindOf(later);
            if (kind == ValueKind::kEmpty || kind == source.kind)
                continue;
            std::string message = entry.what() + " takes its value from its first attribute, " +
                                  std::string(source.attribute->name()) + " " +
                                  quoted(source.attribute->value()) + ": its " +
                                  std::string(later.name()) + " " + quoted(later.value()) +
                                  " is never read";
            if (kind == ValueKind::kConstant && !findConstant(facts.host->table, later.value()))
                message += ", and names no constant";
            LintFinding& finding = sink.add(facts.offset(later), std::move(message));
            finding.length = facts.attributeLength(later);
            finding.related.push_back({facts.offset(*source.attribute),
                                       facts.attributeLength(*source.attribute),
                                       "the attribute the host's value comes from"});
            break;
        }
    }
}

}  // namespace Sonalith::Tool
