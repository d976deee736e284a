/*
 * Reads a document by recursive descent: read() starts readElement at depth 1, and each nested
 * call appends its part of the dump to one string in document order. The calls also share the
 * Parser, whose cursor alone records how far the reading has come. A failure passes through all
 * levels as an exception; read() then drops the partial dump but still reports the cursor. The
 * result has the format of ReadingOutcome::of, so the two compare directly.
 */
#include "ReferenceReader.h"

#include <cstddef>

#include "ByteSet.h"
#include "Parser.h"
#include "StringUtil.h"
#include "XmlElement.h"

namespace ReferenceReader {

namespace {

using Vesk::ByteSet;
using Vesk::Parser;

const ByteSet kTagNameEnd{"\t\r\n />"};
const ByteSet kAttributeNameEnd{"\t\r\n =/>"};
const ByteSet kBeforeValue{"\t\r\n ="};
const ByteSet kSpace{"\t\r\n "};
// '/' is not in this set, so it counts as part of a close tag's name.
const ByteSet kCloseNameEnd{"\t\r\n >"};

// Raised for what the library raises as XmlElement::Exception.
struct ElementFailure {
    std::string message;
};

bool startsName(char c) {
    // Plain char may be signed, and then no byte would pass the test against 0x80.
    const auto b = static_cast<unsigned char>(c);
    return (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || b == '_' || b == ':' || b >= 0x80;
}

void split(const std::string& tag, std::string& prefix, std::string& name) {
    // Only the first colon splits: "x:y:z" gives prefix x and name y:z, while ":a" gives the same
    // pair as "a".
    const std::size_t colon = tag.find(':');
    if (colon == std::string::npos) {
        prefix.clear();
        name = tag;
    } else {
        prefix = tag.substr(0, colon);
        name = tag.substr(colon + 1);
    }
}

// One element, from anywhere before its '<'; appends its dump to out.
void readElement(Parser& parser, std::size_t depth, std::string& out) {
    // 1. Leading part.
    parser.skipTo('<');
    const char* p = parser.expect('<');
    // 2. Skipped items.
    while (!parser.atEnd()) {
        if (*p == '!') {
            parser.skipTo('>');
        } else if (*p == '?') {
            // Steps over the opening '?', at which skipTo would otherwise stop.
            parser.advance();
            parser.skipTo('?');
            parser.advance();
        } else {
            break;
        }
        parser.expect('>');
        parser.skipTo('<');
        p = parser.expect('<');
    }
    // 3. Name start.
    if (parser.atEnd() || !startsName(*p))
        throw ElementFailure{"problem parsing"};
    // 4. Tag name.
    const char* const tagEnd = parser.skipToAnyOf(kTagNameEnd);
    std::string prefix, name;
    split(std::string(p, tagEnd), prefix, name);
    out += "<" + prefix + ":" + name;
    // 5. Attributes.
    while (parser.atEnd() || (*parser.current() != '/' && *parser.current() != '>')) {
        parser.skipAnyOf(kSpace);
        const char* const attributeName = parser.current();
        const char* const nameEnd = parser.skipToAnyOf(kAttributeNameEnd);
        if (*nameEnd != '/' && *nameEnd != '>') {
            parser.skipAnyOf(kBeforeValue);
            // A value without quotes is not written: in <a b=c> this pass drops b, and the next
            // reads c as a name ended by '>' and drops it too.
            if (!parser.atEnd() && (*parser.current() == '"' || *parser.current() == '\'')) {
                const char quote = *parser.current();
                const char* const value = parser.expect(quote);
                const char* const valueEnd = parser.skipTo(quote);
                parser.advance();
                out += " " + std::string(attributeName, nameEnd) + "=[" +
                       std::string(value, valueEnd) + "]";
            }
        }
        parser.skipAnyOf(kSpace);
    }
    // 6. Self-closing end.
    if (*parser.current() == '/') {
        parser.expect('/');
        parser.expect('>');
        out += ">[]</>";
        return;
    }
    // 7. Content.
    const char* const textStart = parser.expect('>');
    // A document may end right after a start tag: "<a>" gives "<:a>[]</> @3".
    if (parser.atEnd()) {
        out += ">[]</>";
        return;
    }
    const char* const textEnd = parser.skipTo('<');
    out += ">[" + Vesk::StringUtil::trim(std::string(textStart, textEnd)) + "]";
    parser.expect('<');
    // 8. Children.
    while (parser.atEnd() || *parser.current() != '/') {
        // The root has depth 1, so an element at kMaxDepth may have text but no child.
        if (depth == Vesk::XmlElement::kMaxDepth)
            throw ElementFailure{"elements nested more than 1000 levels deep"};
        // The '<' was consumed to look at the byte after it; readElement expects it again.
        parser.seek(parser.current() - 1);
        readElement(parser, depth + 1, out);
        parser.skipTo('<');
        parser.expect('<');
    }
    // 9. Close tag.
    const char* const close = parser.expect('/');
    const char* const closeEnd = parser.skipToAnyOf(kCloseNameEnd);
    std::string closePrefix, closeName;
    split(std::string(close, closeEnd), closePrefix, closeName);
    if (closePrefix != prefix || closeName != name)
        throw ElementFailure{"expecting close tag for " + prefix + ":" + name + ", but found " +
                             closePrefix + ":" + closeName};
    // 10. End.
    parser.advance();
    parser.skipAnyOf(kSpace);
    out += "</>";
}

}  // namespace

std::string read(const std::string& document) {
    Parser parser(document.data(), document.size());
    std::string result;
    try {
        readElement(parser, 1, result);
    } catch (const Parser::Exception& e) {
        // Assigned, not appended, so that nothing of the unfinished dump remains.
        result = "Parser::Exception " + e.message();
    } catch (const ElementFailure& e) {
        result = "XmlElement::Exception " + e.message;
    }
    return result + " @" + std::to_string(parser.current() - parser.begin());
}

}  // namespace ReferenceReader
