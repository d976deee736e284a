// The opt-in notes: what XML tools (editors, validators, XML diffs) reject in
// a file that the library reads as its author meant, for a team that keeps
// its files readable by them too.
#include <algorithm>

#include "Utf8.h"
#include "lint/LintChecks.h"
#include "lint/References.h"
#include "source/ShownText.h"
#include "source/SkippedItems.h"

namespace Sonalith::Tool {

namespace {

using Vesk::XmlAttribute;

bool isQuote(char c) {
    return c == '"' || c == '\'';
}

bool isControl(unsigned char c) {
    return (c < 0x20 && c != '\t' && c != '\r' && c != '\n') || c == 0x7F;
}

// The spans of the file that other codes report on as what a host gets
// (invalid-utf8, nul-in-value, nul-in-name): each such value from its
// attribute's name to its closing quote, and each such name.
std::vector<std::pair<std::size_t, std::size_t>> heldSpans(const LintFacts& facts) {
    std::vector<std::pair<std::size_t, std::size_t>> spans;
    if (!facts.host)
        return spans;
    for (const HostValue& value : facts.host->values) {
        const std::size_t at = facts.offset(*value.attribute);
        spans.emplace_back(at, at + facts.attributeLength(*value.attribute));
    }
    for (const HostName& name : facts.host->names) {
        const auto& e = *name.element;
        const std::size_t lt = facts.offset(e);
        spans.emplace_back(lt, lt + 2 + e.prefix().size() + e.name().size());
    }
    std::sort(spans.begin(), spans.end());
    return spans;
}

bool inSpans(const std::vector<std::pair<std::size_t, std::size_t>>& spans, std::size_t at) {
    auto after = std::upper_bound(spans.begin(), spans.end(),
                                  std::make_pair(at, static_cast<std::size_t>(-1)));
    while (after != spans.begin()) {
        --after;
        if (at < after->second)
            return true;
        // Spans do not nest deeper than an attribute inside its element's
        // tag name, so one step back is enough.
        break;
    }
    return false;
}

// Each byte of the file outside the spans that test picks, the first of each
// line. test gives whether the byte at i is picked and how many bytes to step.
template <class Test, class Emit>
void firstOnEachLine(const LintFacts& facts, Test test, Emit emit) {
    const auto spans = heldSpans(facts);
    std::size_t lastLine = 0;
    for (std::size_t i = 0; i < facts.bytes.size();) {
        const auto [picked, length] = test(i);
        if (picked) {
            const std::size_t line = facts.lines.at(i).line;
            if (line != lastLine && !inSpans(spans, i)) {
                lastLine = line;
                emit(i);
            }
        }
        i += length;
    }
}

}  // namespace

void checkXmlAttributeSpacing(const LintFacts& facts, FindingSink& sink) {
    for (const AttributePlace& place : facts.reading.attributes) {
        if (place.name == 0 || !isQuote(facts.bytes[place.name - 1]))
            continue;
        LintFinding& finding =
            sink.add(place.name, "no white space between the value before and attribute " +
                                     quoted(place.attribute->name()) +
                                     ": the host reads both, XML tools reject the file");
        finding.length = place.attribute->name().size();
        finding.fixes.push_back({"insert a space", {{place.name, 0, " "}}});
    }
}

void checkXmlCommentHyphens(const LintFacts& facts, FindingSink& sink) {
    std::vector<SkippedItem> comments;
    for (const SkippedItem& item : facts.reading.items) {
        if (itemKind(facts.bytes, item) == ItemKind::kComment && !endsEarly(facts.bytes, item))
            comments.push_back(item);
    }
    // The reader stops at the root's end; XML tools read the comments after it.
    if (facts.reading.rest) {
        for (std::size_t lt = facts.bytes.find("<!--", *facts.reading.rest);
             lt != std::string_view::npos; lt = facts.bytes.find("<!--", lt + 4)) {
            const std::size_t end = facts.bytes.find("-->", lt + 4);
            if (end == std::string_view::npos)
                break;
            comments.push_back({lt, end + 2, nullptr});
            lt = end;
        }
    }
    for (const SkippedItem& item : comments) {
        // Between "<!--" and "-->", no "--" and no '-' at the end.
        const std::size_t begin = item.lt + 4, end = item.gt - 2;
        std::vector<LintEdit> edits;
        for (std::size_t i = begin; i + 1 < end + 1 && i < end; ++i) {
            if (facts.bytes[i] == '-' && (i + 1 == end || facts.bytes[i + 1] == '-'))
                edits.push_back({i + 1, 0, " "});
        }
        if (edits.empty())
            continue;
        LintFinding& finding =
            sink.add(item.lt,
                     "the comment holds \"--\" before its end: the reader passes it "
                     "over, XML tools reject the file");
        finding.length = item.gt + 1 - item.lt;
        finding.fixes.push_back({"part each \"--\" with a space", std::move(edits)});
    }
}

void checkXmlRawAmpersand(const LintFacts& facts, FindingSink& sink) {
    for (const AttributePlace& place : facts.reading.attributes) {
        const std::string_view value = place.attribute->value();
        for (std::size_t amp = value.find('&'); amp != std::string_view::npos;
             amp = value.find('&', amp + 1)) {
            if (!referenceAt(value, amp).empty())
                continue;
            LintFinding& finding =
                sink.add(place.name, "the value of " + quoted(place.attribute->name()) + ", " +
                                         quoted(value) +
                                         ", holds a \"&\" that starts no reference: the host "
                                         "gets it as written, XML tools reject the file");
            finding.length = facts.attributeLength(*place.attribute);
            break;
        }
    }
}

void checkXmlRawLessThan(const LintFacts& facts, FindingSink& sink) {
    for (const AttributePlace& place : facts.reading.attributes) {
        const std::string_view value = place.attribute->value();
        if (value.find('<') == std::string_view::npos)
            continue;
        LintFinding& finding = sink.add(
            place.name, "the value of " + quoted(place.attribute->name()) + ", " + quoted(value) +
                            ", holds a \"<\": the host gets it as written, XML tools reject the "
                            "file");
        finding.length = facts.attributeLength(*place.attribute);
    }
}

// In comments, text and between items; a NUL in a name or value a host gets
// is nul-in-value's or nul-in-name's.
void checkXmlControlByte(const LintFacts& facts, FindingSink& sink) {
    firstOnEachLine(
        facts,
        [&](std::size_t i) {
            return std::make_pair(isControl(static_cast<unsigned char>(facts.bytes[i])),
                                  std::size_t(1));
        },
        [&](std::size_t at) {
            LintFinding& finding =
                sink.add(at, "the byte " + shown(facts.bytes.substr(at, 1)) +
                                 " is passed over by the reader, and XML tools reject the file");
            finding.length = 1;
            const bool inComment =
                std::any_of(facts.reading.items.begin(), facts.reading.items.end(),
                            [&](const SkippedItem& item) {
                                return itemKind(facts.bytes, item) == ItemKind::kComment &&
                                       at > item.lt && at < item.gt;
                            });
            if (inComment)
                finding.fixes.push_back({"remove the byte", {{at, 1, ""}}});
        });
}

// Outside names and values a host gets (invalid-utf8's), and in a file that
// declares no other encoding (encoding-declaration's).
void checkXmlNotUtf8(const LintFacts& facts, FindingSink& sink) {
    if (facts.encoding && !isUtf8Name(facts.encoding->name))
        return;
    firstOnEachLine(
        facts,
        [&](std::size_t i) {
            if (static_cast<unsigned char>(facts.bytes[i]) < 0x80)
                return std::make_pair(false, std::size_t(1));
            const std::size_t length = Vesk::detail::utf8SequenceAt(facts.bytes.substr(i));
            return std::make_pair(length == 0, std::max<std::size_t>(length, 1));
        },
        [&](std::size_t at) {
            LintFinding& finding =
                sink.add(at, "a byte that is not UTF-8 (" + shown(facts.bytes.substr(at, 1)) +
                                 "): no host gets it, and XML tools reject the file");
            finding.length = 1;
        });
}

}  // namespace Sonalith::Tool
