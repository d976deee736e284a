// The checks of what a host gets as bytes other than XML reads them: entity
// and character references, which the library does not decode; tabs inside a
// value or criterion, which XML reads as spaces; a NUL in a name, where the
// host's text ends; bytes that are not UTF-8; an encoding that XML tools
// honour and the library does not.
#include <set>

#include "Utf8.h"
#include "lint/LintChecks.h"
#include "lint/References.h"
#include "source/ShownText.h"

namespace Sonalith::Tool {

namespace {

using Vesk::XmlAttribute;
using Vesk::XmlElement;

// Each value a host gets or passes back, once, in the order of the facts.
template <class Visit>
void forEachValue(const LintFacts& facts, Visit visit) {
    std::set<const XmlAttribute*> seen;
    for (const HostValue& value : facts.host->values) {
        if (seen.insert(value.attribute).second)
            visit(value);
    }
}

// "the value of "brand"", "the operating_mode".
std::string whose(const HostValue& value) {
    return value.criterion ? "the " + shown(value.attribute->name())
                           : "the value of " + quoted(value.attribute->name());
}

// What a host that asks for what XML reads misses.
std::string notSelected(std::string_view meant) {
    return "criteria are compared exactly, so a host that asks for " + quoted(meant) +
           " does not select this";
}

// "the byte 0xFC", written so that it shows whatever shows the message.
std::string byteName(char byte) {
    static const char kHex[] = "0123456789ABCDEF";
    const auto value = static_cast<unsigned char>(byte);
    return std::string("the byte 0x") + kHex[value >> 4] + kHex[value & 15];
}

// The offset of the first byte that starts no valid UTF-8 sequence, or npos.
std::size_t firstInvalid(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = Vesk::detail::utf8SequenceAt(text.substr(i));
        if (length == 0)
            return i;
        i += length;
    }
    return std::string_view::npos;
}

bool nonAscii(std::string_view text) {
    for (const char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80)
            return true;
    }
    return false;
}

// The name's bytes in the file: after the '<' and the prefix.
std::size_t nameOffset(const LintFacts& facts, const XmlElement& element) {
    return facts.offset(element) + 1 + (element.prefix().empty() ? 0 : element.prefix().size() + 1);
}

}  // namespace

// The library decodes no reference: `brand="Hale&amp;Pike"` gives the host
// "Hale&amp;Pike". A fix writes what XML reads where the value may hold it.
void checkEntityInValue(const LintFacts& facts, FindingSink& sink) {
    if (!facts.host)
        return;
    forEachValue(facts, [&](const HostValue& value) {
        const XmlAttribute& attribute = *value.attribute;
        const std::string_view text = attribute.value();
        const std::string_view first = firstReference(text);
        if (first.empty())
            return;
        // What XML reads, and the edits that write it, reference by reference.
        std::string meant;
        std::vector<LintEdit> edits;
        bool certain = true, raw = false;
        const char quote = facts.bytes[facts.valueOffset(attribute) - 1];
        for (std::size_t i = 0; i < text.size();) {
            const std::string_view reference = text[i] == '&' ? referenceAt(text, i) : "";
            if (reference.empty()) {
                meant += text[i++];
                continue;
            }
            const std::optional<std::string> decoded = decodedReference(reference, facts.entities);
            // A quote would end the value; a '&' or '<' the library passes on
            // as meant, though XML tools then reject the file.
            if (!decoded || decoded->find(quote) != std::string::npos ||
                decoded->find('\0') != std::string::npos)
                certain = false;
            raw = raw || (decoded && decoded->find_first_of("&<") != std::string::npos);
            meant += decoded.value_or(std::string(reference));
            if (decoded)
                edits.push_back({facts.valueOffset(attribute) + i, reference.size(), *decoded});
            i += reference.size();
        }
        std::string message =
            whose(value) + " holds " + quoted(first) + ", which the library does not decode: ";
        if (value.criterion)
            message += notSelected(meant);
        else
            message += "the host gets " + std::string(value.what) + " " + quoted(text) + ", not " +
                       quoted(meant);
        const std::string_view name = first.substr(1, first.size() - 2);
        for (const DeclaredEntity& entity : facts.entities) {
            if (entity.name == name)
                message += "; " + quoted(first) + " is declared in the DOCTYPE at " +
                           facts.lines.text(entity.at) + ", which the library never reads";
        }
        LintFinding& finding = sink.add(facts.offset(attribute), std::move(message));
        finding.length = facts.attributeLength(attribute);
        if (certain)
            finding.fixes.push_back(
                {"write " + quoted(meant) + (raw ? " (XML tools reject a raw \"&\" or \"<\")" : ""),
                 std::move(edits)});
    });
}

// XML reads a tab in a value as a space; the library passes it on.
void checkTabInValue(const LintFacts& facts, FindingSink& sink) {
    if (!facts.host)
        return;
    forEachValue(facts, [&](const HostValue& value) {
        const XmlAttribute& attribute = *value.attribute;
        const std::string_view text = attribute.value();
        const std::size_t first = text.find_first_not_of(" \t\r\n");
        const std::size_t last = text.find_last_not_of(" \t\r\n");
        // At the ends it is white-space-around-value's.
        if (first == std::string_view::npos ||
            text.substr(first, last - first).find('\t') == std::string_view::npos)
            return;
        std::string meant(text);
        std::vector<LintEdit> edits;
        for (std::size_t i = first; i <= last; ++i) {
            if (text[i] == '\t') {
                meant[i] = ' ';
                edits.push_back({facts.valueOffset(attribute) + i, 1, " "});
            }
        }
        std::string message =
            whose(value) + ", " + quoted(text) + ", holds a tab, which XML reads as a space: ";
        if (value.criterion)
            message += notSelected(meant.substr(first, last - first + 1));
        else
            message += "the host gets " + std::string(value.what) + " with the tab";
        LintFinding& finding = sink.add(facts.offset(attribute), std::move(message));
        finding.length = facts.attributeLength(attribute);
        finding.fixes.push_back({"write a space for each tab", std::move(edits)});
    });
}

// The host's text is NUL-terminated: a NUL in the name of one of its lines
// ends the whole text there.
void checkNulInName(const LintFacts& facts, FindingSink& sink) {
    if (!facts.host)
        return;
    for (const HostName& name : facts.host->names) {
        const std::string_view text = name.element->name();
        const std::size_t nul = text.find('\0');
        if (nul == std::string_view::npos)
            continue;
        LintFinding& finding = sink.add(
            facts.offset(*name.element),
            "the name of " + std::string(name.what) + " " + angled(text) +
                " holds a NUL byte: the host's text ends there, at " + quoted(text.substr(0, nul)));
        finding.length =
            1 + (nameOffset(facts, *name.element) - facts.offset(*name.element)) + text.size();
        std::string without;
        for (const char c : text) {
            if (c != '\0')
                without += c;
        }
        finding.fixes.push_back(
            {"remove the NUL byte from the name", facts.renaming(*name.element, without)});
    }
}

// A host gets the bytes as they stand; one that takes them as UTF-8 (the
// bindings, --json) cannot show bytes that are not.
void checkInvalidUtf8(const LintFacts& facts, FindingSink& sink) {
    if (!facts.host)
        return;
    const std::string saved =
        facts.encoding && !isUtf8Name(facts.encoding->name)
            ? "; the file declares " + quoted(facts.encoding->name) + ", which the library ignores"
            : "; save the file as UTF-8";
    for (const HostName& name : facts.host->names) {
        const std::string_view text = name.element->name();
        const std::size_t bad = firstInvalid(text);
        if (bad == std::string_view::npos)
            continue;
        LintFinding& finding = sink.add(facts.offset(*name.element),
                                        "the name of " + std::string(name.what) + " " +
                                            angled(text) + " is not UTF-8 (" + byteName(text[bad]) +
                                            "): the host gets the bytes as they stand" + saved);
        finding.length =
            1 + (nameOffset(facts, *name.element) - facts.offset(*name.element)) + text.size();
    }
    forEachValue(facts, [&](const HostValue& value) {
        const XmlAttribute& attribute = *value.attribute;
        const std::string_view text = attribute.value();
        const std::size_t bad = firstInvalid(text);
        if (bad == std::string_view::npos)
            return;
        std::string message =
            whose(value) + ", " + quoted(text) + ", is not UTF-8 (" + byteName(text[bad]) + "): ";
        message += value.criterion
                       ? std::string("a host passes criteria as UTF-8, and none selects this")
                       : "the host gets " + std::string(value.what) +
                             " as raw bytes, which a UTF-8 host cannot show";
        LintFinding& finding = sink.add(facts.offset(attribute), message + saved);
        finding.length = facts.attributeLength(attribute);
    });
}

// encoding="ISO-8859-1": XML tools read é from the byte E9, the library passes
// E9 on. Only where a host gets such a byte does it matter.
void checkEncodingDeclaration(const LintFacts& facts, FindingSink& sink) {
    if (!facts.host || !facts.encoding || isUtf8Name(facts.encoding->name))
        return;
    std::optional<std::string_view> example;
    for (const HostValue& value : facts.host->values) {
        if (!example && nonAscii(value.attribute->value()))
            example = value.attribute->value();
    }
    for (const HostName& name : facts.host->names) {
        if (!example && nonAscii(name.element->name()))
            example = name.element->name();
    }
    if (!example)
        return;
    LintFinding& finding = sink.add(
        facts.encoding->attribute,
        "the file declares encoding " + quoted(facts.encoding->name) +
            ", which the library ignores: it passes the bytes on as they stand, so the host gets " +
            quoted(*example) + " where XML tools read other characters; save the file as UTF-8");
    finding.length =
        facts.encoding->value + facts.encoding->name.size() + 1 - facts.encoding->attribute;
    // Latin-1 maps each byte to the character of its value: the conversion is certain.
    std::string lower;
    for (const char c : facts.encoding->name)
        lower += c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
    if ((lower != "iso-8859-1" && lower != "latin1" && lower != "iso8859-1") ||
        facts.bytes.substr(0, 3) == "\xEF\xBB\xBF")
        return;
    LintFix fix{"convert the file to UTF-8", {}};
    fix.edits.push_back({facts.encoding->value, facts.encoding->name.size(), "UTF-8"});
    for (std::size_t i = 0; i < facts.bytes.size(); ++i) {
        const auto byte = static_cast<unsigned char>(facts.bytes[i]);
        if (byte < 0x80)
            continue;
        std::string sequence;
        sequence += static_cast<char>(0xC0 | (byte >> 6));
        sequence += static_cast<char>(0x80 | (byte & 0x3F));
        fix.edits.push_back({i, 1, sequence});
    }
    finding.fixes.push_back(std::move(fix));
}

}  // namespace Sonalith::Tool
