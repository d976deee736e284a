// The checks of the host's lines as a host splits them: "name=value" at its
// first "=", an item "[name:value]" at its first ":" and its "]". A name that
// holds one of these, or an item's value that holds a bracket, makes a line
// the host cannot take apart as the file means it; an entry given twice in one
// block gives the host two lines of one name.
#include <map>
#include <set>
#include <tuple>

#include "ProfileElements.h"
#include "lint/LintChecks.h"
#include "source/ShownText.h"

namespace Sonalith::Tool {

namespace {

using Vesk::XmlElement;

// The first byte of text, up to a NUL, that is one of separators.
std::optional<char> separatorIn(std::string_view text, std::string_view separators) {
    const std::size_t at = bytes::untilNul(text).find_first_of(separators);
    if (at == std::string_view::npos)
        return std::nullopt;
    return text[at];
}

}  // namespace

void checkSeparatorInName(const LintFacts& facts, FindingSink& sink) {
    if (!facts.host)
        return;
    std::set<const XmlElement*> reported;
    for (const HostName& name : facts.host->names) {
        const bool item = std::string_view(name.what) == "sub-entry";
        const std::string_view text = name.element->name();
        const std::optional<char> separator = separatorIn(text, item ? "=[]:" : "=");
        if (!separator || !reported.insert(name.element).second)
            continue;
        const std::string line = item ? "the item [" + std::string(text) + ":...]"
                                      : "the line " + quoted(std::string(text) + "=...");
        LintFinding& finding =
            sink.add(facts.offset(*name.element),
                     "the name of " + std::string(name.what) + " " + angled(text) + " holds " +
                         quoted(std::string(1, *separator)) + ", which the host's text uses " +
                         (item ? "around an item" : "between name and value") + ": in " + line +
                         " a host cannot tell where the name ends");
        finding.length = 1 + text.size();
    }
    for (const EntryValue& entry : facts.host->entries) {
        if (!entry.entry)
            continue;
        const ValueSource source = valueSourceOf(*entry.element);
        if (source.kind != ValueKind::kText)
            continue;
        const std::optional<char> bracket = separatorIn(source.attribute->value(), "[]");
        if (!bracket || !reported.insert(entry.element).second)
            continue;
        LintFinding& finding = sink.add(
            facts.offset(*source.attribute),
            "the value of " + entry.what() + ", " + quoted(source.attribute->value()) + ", holds " +
                quoted(std::string(1, *bracket)) +
                ", which the host's text uses around an item: a host cannot tell where the "
                "item ends");
        finding.length = facts.attributeLength(*source.attribute);
    }
}

// A block keeps every entry in order, so a name given twice reaches the host
// twice; a host that looks an entry up by name finds only one of the lines.
void checkDuplicateEntry(const LintFacts& facts, FindingSink& sink) {
    if (!facts.host)
        return;
    std::set<const XmlElement*> profiles;
    for (const ProfileChoice& choice : facts.host->choices) {
        if (!choice.criteria || !choice.selectable() ||
            !profiles.insert(choice.candidate.profile).second)
            continue;
        // By block, the entry an item belongs to (null for an entry) and the
        // name the host gets.
        std::map<std::tuple<const XmlElement*, const XmlElement*, std::string_view>,
                 const XmlElement*>
            first;
        const auto once = [&](const XmlElement& block, const XmlElement& element,
                              const XmlElement* entry) {
            const std::string_view name = bytes::untilNul(element.name());
            const auto [earlier, isFirst] =
                first.emplace(std::tuple(&block, entry, name), &element);
            if (isFirst)
                return;
            const std::string what =
                entry
                    ? "item " + angled(element.name()) + " of " + angled(entry->name())
                    : "entry " + angled(element.name()) + " of <" + std::string(block.name()) + ">";
            LintFinding& finding =
                sink.add(facts.offset(element),
                         what + " is given again (first at " + facts.place(*earlier->second) +
                             "): the host gets both, in the order of the file");
            finding.length = 1 + element.name().size();
            finding.related.push_back(
                {facts.offset(*earlier->second), 1 + earlier->second->name().size(), "first here"});
        };
        const XmlElement* lastEntry = nullptr;
        forEachValuedElement(
            *choice.candidate.profile,
            [&](const XmlElement& block, const XmlElement& element, const XmlElement* entry) {
                // An entry with items gives one line too, before its items.
                if (entry && entry != lastEntry)
                    once(block, *entry, nullptr);
                lastEntry = entry;
                once(block, element, entry);
            });
    }
}

}  // namespace Sonalith::Tool
