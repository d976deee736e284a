// A reading of a document as one comparable text: the whole tree, or the
// exception's class and message, and in both cases where the parser's cursor
// stopped. Two readers agree on a document when their outcomes are equal.
#pragma once

#include <string>

#include "Parser.h"
#include "XmlElement.h"

namespace ReadingOutcome {

// "<prefix:name a=[value]...>[text]" + the children's + "</>".
inline void dump(const Vesk::XmlElement& e, std::string& out) {
    out.append("<").append(e.prefix()).append(":").append(e.name());
    for (const Vesk::XmlAttribute& a : e.attributes())
        out.append(" ").append(a.name()).append("=[").append(a.value()).append("]");
    out.append(">[").append(e.text()).append("]");
    for (const Vesk::XmlElement& c : e.children())
        dump(c, out);
    out.append("</>");
}

// read(parser) reads the document with the reader under test.
template <class Read>
std::string of(const std::string& document, Read read) {
    Vesk::Parser parser(document.data(), document.size());
    std::string result;
    try {
        dump(*read(parser), result);
    } catch (const Vesk::Parser::Exception& e) {
        result = "Parser::Exception " + e.message();
    } catch (const Vesk::XmlElement::Exception& e) {
        result = "XmlElement::Exception " + e.message();
    }
    return result + " @" + std::to_string(parser.current() - parser.begin());
}

}  // namespace ReadingOutcome
