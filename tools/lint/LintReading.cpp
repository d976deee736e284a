// The checks that need the bytes: what the reader passed over, taken from the
// notes of its own reading, and what the tree keeps as written.
#include <algorithm>
#include <cctype>
#include <set>

#include "ByteSet.h"
#include "lint/LintChecks.h"
#include "lint/References.h"
#include "source/Document.h"
#include "source/ShownText.h"
#include "source/SkippedItems.h"
#include "source/TagName.h"

namespace Sonalith::Tool {

namespace {

using Vesk::XmlAttribute;
using Vesk::XmlElement;

std::string_view trimmedEnd(std::string_view text) {
    while (!text.empty() && Vesk::Bytes::kSpace.contains(text.back()))
        text.remove_suffix(1);
    return text;
}

std::string meaningOf(std::string_view reference) {
    static const std::pair<const char*, const char*> kPredefined[] = {{"&amp;", "\"&\""},
                                                                      {"&lt;", "\"<\""},
                                                                      {"&gt;", "\">\""},
                                                                      {"&quot;", "'\"'"},
                                                                      {"&apos;", "\"'\""}};
    for (const auto& [name, meaning] : kPredefined) {
        if (reference == name)
            return std::string(", not as ") + meaning;
    }
    if (reference.size() > 1 && reference[1] == '#')
        return ", not as the character it stands for";
    return std::string();
}

// Elements whose '<' lies in (after, before).
std::vector<ElementPlace> elementsBetween(const LintFacts& facts, std::size_t after,
                                          std::size_t before) {
    const auto& elements = facts.elements;
    const auto first =
        std::upper_bound(elements.begin(), elements.end(), after,
                         [](std::size_t at, const ElementPlace& place) { return at < place.lt; });
    auto last = first;
    while (last != elements.end() && last->lt < before)
        ++last;
    return {first, last};
}

std::string_view span(const LintFacts& facts, std::size_t begin, std::size_t end) {
    return facts.bytes.substr(begin, end - begin);
}

// Inside an item the reader ended early: the early-end finding covers it.
bool inEarlyItem(const LintFacts& facts, std::size_t at) {
    return std::any_of(facts.earlyItems.begin(), facts.earlyItems.end(),
                       [&](const auto& item) { return at > item.first && at <= item.second; });
}

}  // namespace

namespace {

// The stored attribute of d's element whose quoted value ends at the quote
// just before d's name (`value='it's'`: the apostrophe ended it), or null.
const XmlAttribute* endedByQuote(const LintFacts& facts, const DroppedName& d) {
    if (d.name == 0 || (facts.bytes[d.name - 1] != '\'' && facts.bytes[d.name - 1] != '"'))
        return nullptr;
    for (const XmlAttribute& attribute : d.element->attributes()) {
        const std::size_t open =
            facts.bytes.find_first_of("'\"", facts.offset(attribute) + attribute.name().size());
        if (open != std::string_view::npos && facts.bytes[open] == facts.bytes[d.name - 1] &&
            open + 1 + attribute.value().size() == d.name - 1)
            return &attribute;
    }
    return nullptr;
}

}  // namespace

// A name without a quoted value; one written name=value without quotes comes
// as two, the name and then its value read as a name of its own. A quote
// inside a value quoted with the same quote ends the value there, and what
// follows it comes as names: one finding says so.
void checkUnquotedAttribute(const LintFacts& facts, FindingSink& sink) {
    const std::vector<DroppedName>& dropped = facts.reading.dropped;
    for (std::size_t i = 0; i < dropped.size(); ++i) {
        const DroppedName& d = dropped[i];
        if (const XmlAttribute* ended = endedByQuote(facts, d)) {
            const char quote = facts.bytes[d.name - 1];
            const AttributePlace& endedAt = *facts.reading.place(*ended);
            if (const std::optional<std::size_t> meantEnd =
                    LintFacts::missingQuote(ended->value())) {
                // The value's own closing quote is missing: the next quote
                // ended it, over the line break and into the next element.
                const std::string_view kept = ended->value().substr(0, *meantEnd);
                LintFinding& finding = sink.add(
                    endedAt.name,
                    "the value of " + quoted(ended->name()) + " in " + angled(d.element->name()) +
                        " has no closing quote: it runs on to " + facts.lines.text(d.name - 1) +
                        ", over what follows, and the host gets that; write " +
                        shown(ended->name()) + "=" + quote + shown(kept) + quote);
                finding.length = d.name - endedAt.name;
                finding.related.push_back(
                    facts.related(d.name - 1, "the quote that ends the value instead"));
                finding.fixes.push_back(
                    {"Close the value after " + quoted(kept),
                     {{endedAt.valueBegin + *meantEnd, 0, std::string(1, quote)}}});
                // The names read after that quote are part of the same mistake.
                while (i + 1 < dropped.size() && dropped[i + 1].element == d.element)
                    ++i;
                continue;
            }
            // The names read one after another from there, up to the last that
            // holds the quote: the value's own closing quote.
            const auto holdsQuote = [&](std::size_t k) {
                return span(facts, dropped[k].name, dropped[k].nameEnd).find(quote) !=
                       std::string_view::npos;
            };
            std::size_t last = i;
            for (std::size_t k = i; k + 1 < dropped.size() && dropped[k + 1].element == d.element &&
                                    dropped[k + 1].name == dropped[k].next;) {
                if (holdsQuote(++k))
                    last = k;
            }
            const std::size_t close = holdsQuote(last)
                                          ? facts.bytes.rfind(quote, dropped[last].nameEnd - 1)
                                          : dropped[last].nameEnd;
            const std::string meant =
                std::string(ended->value()) + quote + std::string(span(facts, d.name, close));
            const char other = quote == '\'' ? '"' : '\'';
            LintFinding& finding = sink.add(
                d.name, std::string(quote == '\'' ? "an apostrophe" : "a quote") +
                            " ends the value of " + quoted(ended->name()) + " in " +
                            angled(d.element->name()) + " at " + facts.lines.text(d.name - 1) +
                            ": the host gets " + quoted(ended->value()) + " and what follows, " +
                            quoted(span(facts, d.name, dropped[last].nameEnd)) +
                            ", is dropped; write " + shown(ended->name()) + "=" + other +
                            shown(meant) + other);
            const AttributePlace& place = *facts.reading.place(*ended);
            finding.related.push_back(
                facts.related(place.name, "the value that ends early, " + quoted(ended->value())));
            finding.length = std::max(close, dropped[last].nameEnd) - d.name;
            // The value's own quotes the other way round, where its last one
            // is found and the other quote is not inside.
            if (holdsQuote(last) && meant.find(other) == std::string::npos)
                finding.fixes.push_back({std::string("Quote the value with ") + other,
                                         {{place.valueBegin - 1, 1, std::string(1, other)},
                                          {close, 1, std::string(1, other)}}});
            i = last;
            continue;
        }
        const std::string_view name = span(facts, d.name, d.nameEnd);
        const bool equals = span(facts, d.nameEnd, d.next).find('=') != std::string_view::npos;
        std::string_view value;
        if (equals && i + 1 < dropped.size() && dropped[i + 1].name == d.next &&
            dropped[i + 1].element == d.element) {
            value = span(facts, dropped[i + 1].name, dropped[i + 1].nameEnd);
            ++i;
        }
        const std::string in = " in " + angled(d.element->name());
        std::string message;
        if (name.empty()) {
            message = "\"=" + shown(value) + "\" without an attribute name" + in + " is dropped";
        } else if (!value.empty()) {
            message = "attribute " + quoted(name) + in + " has an unquoted value, " + shown(value) +
                      ": it is dropped; write " + shown(name) + "=\"" + shown(value) + "\"";
        } else if (equals) {
            message = "attribute " + quoted(name) + in +
                      " has no quoted value after \"=\": " + "it is dropped";
        } else {
            message = "attribute " + quoted(name) + in + " has no value: it is dropped; " +
                      "write " + shown(name) + "=\"...\"";
        }
        LintFinding& finding = sink.add(d.name, std::move(message));
        if (!name.empty() && !value.empty() && d.hasValue()) {
            const std::string_view written = span(facts, d.valueBegin, d.valueEnd);
            const char quote = written.find('"') == std::string_view::npos ? '"' : '\'';
            if (written.find(quote) == std::string_view::npos)
                finding.fixes.push_back({"Quote the value",
                                         {{d.valueBegin, 0, std::string(1, quote)},
                                          {d.valueEnd, 0, std::string(1, quote)}}});
        }
    }
}

void checkCdata(const LintFacts& facts, FindingSink& sink) {
    for (const SkippedItem& item : facts.reading.items) {
        if (itemKind(facts.bytes, item) != ItemKind::kCdata)
            continue;
        const std::optional<std::size_t> end = ownEnd(facts.bytes, item);
        const std::size_t contentEnd = end ? *end - 2 : item.gt;
        sink.add(item.lt, "a CDATA section is skipped like a comment: its content " +
                              quoted(span(facts, item.lt + 9, std::max(contentEnd, item.lt + 9))) +
                              " is not kept");
    }
}

namespace {

// A declaration ended early at a '>' of its internal subset, with no element
// coming back from the rest of the subset: the rest is passed over as any
// bytes after a skipped item are, which changes nothing for a host.
bool subsetEndedHarmlessly(const LintFacts& facts, const SkippedItem& item) {
    if (!endsEarly(facts.bytes, item) || itemKind(facts.bytes, item) != ItemKind::kDeclaration)
        return false;
    const std::optional<std::size_t> end = ownEnd(facts.bytes, item);
    return end && elementsBetween(facts, item.gt, *end).empty();
}

}  // namespace

void checkDeclarationSubset(const LintFacts& facts, FindingSink& sink) {
    for (const SkippedItem& item : facts.reading.items) {
        if (!subsetEndedHarmlessly(facts, item))
            continue;
        std::string message =
            "the declaration ends at the first \">\" inside its internal subset (" +
            facts.lines.text(item.gt) + "), not at " +
            facts.lines.text(*ownEnd(facts.bytes, item)) + "; the rest is passed over";
        // Its entities are never expanded: where a value uses one,
        // entity-in-value says what the host gets.
        bool used = false;
        if (facts.host) {
            for (const HostValue& value : facts.host->values) {
                for (const DeclaredEntity& entity : facts.entities)
                    used = used || value.attribute->value().find("&" + entity.name + ";") !=
                                       std::string_view::npos;
            }
        }
        message += used ? ", and the entities it declares are never expanded: a host gets "
                          "their references as written"
                        : ", which changes nothing for a host";
        sink.add(item.lt, std::move(message));
    }
}

void checkEarlyEnd(const LintFacts& facts, FindingSink& sink) {
    for (const SkippedItem& item : facts.reading.items) {
        if (!endsEarly(facts.bytes, item) || subsetEndedHarmlessly(facts, item))
            continue;
        const std::optional<std::size_t> end = ownEnd(facts.bytes, item);
        std::string message = std::string("the ") + itemKindName(itemKind(facts.bytes, item)) +
                              " ends at the first \">\" inside it (" + facts.lines.text(item.gt) +
                              ")";
        if (!end) {
            sink.add(item.lt,
                     message + ", as it has no end of its own; the reader reads on from there");
            continue;
        }
        const auto revived = elementsBetween(facts, item.gt, *end);
        // The rest is passed over as the bytes after any skipped item are:
        // nothing is lost that a host reads.
        if (revived.empty())
            continue;
        message += ", not at " + facts.lines.text(*end) + ", and the reader reads on: ";
        const std::size_t named = std::min<std::size_t>(revived.size(), 3);
        for (std::size_t i = 0; i < named; ++i) {
            if (i > 0)
                message += i + 1 == named && revived.size() == named ? " and " : ", ";
            message +=
                angled(revived[i].element->name()) + " at " + facts.lines.text(revived[i].lt);
        }
        if (revived.size() > named)
            message += " and " + std::to_string(revived.size() - named) + " more";
        message += revived.size() == 1 ? " comes back as an element" : " come back as elements";
        sink.add(item.lt, std::move(message));
    }
}

void checkTextAfterChild(const LintFacts& facts, FindingSink& sink) {
    for (const PassedText& text : facts.reading.passed) {
        if (inEarlyItem(facts, text.begin))
            continue;
        const std::string after =
            text.afterItem ? "a comment or other skipped item" : "its first child";
        sink.add(text.begin, "text " + quoted(trimmedEnd(span(facts, text.begin, text.end))) +
                                 " in " + angled(text.parent->name()) + " after " + after +
                                 " is not kept: an element keeps only the text before its first "
                                 "child");
    }
}

// What follows the root's end, past white space and comments.
void checkContentAfterRoot(const LintFacts& facts, FindingSink& sink) {
    if (!facts.reading.rest)
        return;
    const std::string_view bytes = facts.bytes;
    std::size_t at = *facts.reading.rest;
    for (;;) {
        while (at < bytes.size() && Vesk::Bytes::kSpace.contains(bytes[at]))
            ++at;
        const std::string_view rest = bytes.substr(at);
        std::size_t end = std::string_view::npos;
        if (rest.substr(0, 4) == "<!--")
            end = rest.find("-->", 4);
        else if (rest.substr(0, 2) == "<?")
            end = rest.find("?>", 2);
        if (end == std::string_view::npos)
            break;
        at += end + (rest[1] == '!' ? 3 : 2);
    }
    if (at >= bytes.size())
        return;
    if (bytes[at] == '<' && at + 1 < bytes.size() &&
        Vesk::Bytes::kNameStart.contains(bytes[at + 1])) {
        sink.add(at, "element " + angled(tagNameAt(bytes, at)) +
                         " after the root's close tag is ignored: the reader stops at the root's "
                         "end");
        return;
    }
    const std::size_t lineEnd = std::min(bytes.find_first_of("\r\n", at), bytes.size());
    sink.add(at, "text " + quoted(trimmedEnd(span(facts, at, lineEnd))) +
                     " after the root's close tag is ignored: the reader stops at the root's end");
}

// In an element's text and in attribute values, which the host gets as
// written.
void checkEntityReference(const LintFacts& facts, FindingSink& sink) {
    // A value a host gets or passes back is entity-in-value's.
    std::set<const XmlAttribute*> reaching;
    if (facts.host) {
        for (const HostValue& value : facts.host->values)
            reaching.insert(value.attribute);
    }
    for (const ElementPlace& place : facts.elements) {
        const XmlElement* element = place.element;
        for (const XmlAttribute& attribute : element->attributes()) {
            const std::string_view reference = firstReference(attribute.value());
            if (!reference.empty() && !reaching.count(&attribute))
                sink.add(facts.offset(attribute),
                         quoted(reference) + " in the value of " + quoted(attribute.name()) +
                             " is passed on as written" + meaningOf(reference));
        }
        if (element->text().empty())
            continue;
        const std::string_view reference = firstReference(element->text());
        if (!reference.empty())
            sink.add(place.text, quoted(reference) + " in the text of " + angled(element->name()) +
                                     " is kept as written" + meaningOf(reference));
    }
}

void checkDuplicateAttribute(const LintFacts& facts, FindingSink& sink) {
    for (const ElementPlace& place : facts.elements) {
        const XmlElement* element = place.element;
        const auto attributes = element->attributes();
        for (auto later = attributes.begin(); later != attributes.end(); ++later) {
            for (auto first = attributes.begin(); first != later; ++first) {
                if (first->name() == later->name()) {
                    sink.add(facts.offset(*later), "a second attribute " + quoted(later->name()) +
                                                       " in " + angled(element->name()) +
                                                       " is never read: the first one, " +
                                                       quoted(first->value()) + ", counts")
                        .related.push_back(
                            facts.related(facts.offset(*first), "the first one, which counts"));
                    break;
                }
            }
        }
    }
}

namespace {

// Whether at lies in the quoted value of an attribute: a line break there is
// the host's, not the file's.
bool inAttributeValue(const LintFacts& facts, std::size_t at) {
    const auto& attributes = facts.reading.attributes;
    const auto after = std::upper_bound(
        attributes.begin(), attributes.end(), at,
        [](std::size_t offset, const AttributePlace& place) { return offset < place.name; });
    return after != attributes.begin() && at >= (after - 1)->valueBegin &&
           at < (after - 1)->valueEnd;
}

}  // namespace

// A CR that no LF follows ends a line for some editors and not for others
// (the protocol counts it; an editor that keeps the bytes between LFs does
// not), so that they place the same line number differently, in a file whose
// other lines end in LF or CR LF. One finding, at
// the first, with one fix for all: each becomes the line end the file's other
// lines use.
void checkLoneCr(const LintFacts& facts, FindingSink& sink) {
    const std::string_view bytes = facts.bytes;
    std::vector<std::size_t> lone;
    for (std::size_t at = bytes.find('\r'); at != std::string_view::npos;
         at = bytes.find('\r', at + 1)) {
        if ((at + 1 == bytes.size() || bytes[at + 1] != '\n') && !inAttributeValue(facts, at))
            lone.push_back(at);
    }
    if (lone.empty())
        return;
    std::size_t crlf = 0, lf = 0;
    for (std::size_t at = bytes.find('\n'); at != std::string_view::npos;
         at = bytes.find('\n', at + 1))
        ++(at > 0 && bytes[at - 1] == '\r' ? crlf : lf);
    // A file whose lines all end in CR is read alike by every editor.
    if (lone.empty() || crlf + lf == 0)
        return;
    const std::string end = lf > crlf ? "\n" : "\r\n";
    const std::string others = lf > crlf ? "LF" : "CR LF";
    std::string message =
        "a CR that no LF follows ends this line for some editors and not for "
        "others, which then place lines differently";
    if (lone.size() > 1)
        message += " (" + std::to_string(lone.size()) + " in this file, the first here)";
    message += "; make it " + others + ", as the file's other lines end";
    LintFinding& finding = sink.add(lone.front(), std::move(message));
    finding.length = 1;
    LintFix fix{
        "End " + std::string(lone.size() > 1 ? "these lines" : "this line") + " with " + others,
        {}};
    for (const std::size_t at : lone)
        fix.edits.push_back({at, 1, end});
    finding.fixes.push_back(std::move(fix));
}

}  // namespace Sonalith::Tool
