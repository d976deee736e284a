// A reading of a document as one comparable text: the whole tree, or the
// exception's class and message, and in both cases where the parser's cursor
// stopped. Two readers agree on a document when their outcomes are equal.
#pragma once

#include <cstddef>
#include <cstring>
#include <string>

#include "LargeBlock.h"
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

// read() reads the document of parser with the reader under test.
template <class Read>
std::string outcome(Vesk::Parser& parser, Read read) {
    std::string result;
    try {
        dump(*read(), result);
    } catch (const Vesk::Parser::Exception& e) {
        result = "Parser::Exception " + e.message();
    } catch (const Vesk::XmlElement::Exception& e) {
        result = "XmlElement::Exception " + e.message();
    }
    return result + " @" + std::to_string(parser.current() - parser.begin());
}

// read(parser) reads the document with the reader under test.
template <class Read>
std::string of(const std::string& document, Read read) {
    Vesk::Parser parser(document.data(), document.size());
    return outcome(parser, [&] { return read(parser); });
}

// The same with the document in a block of its own after a free front part
// of front bytes, which read(parser, block) may write the tree into.
template <class Read>
std::string ofBlock(const std::string& document, std::size_t front, Read read) {
    Vesk::detail::ByteBlock block(front);
    std::memcpy(block.extend(document.size()), document.data(), document.size());
    block.resize(document.size());
    Vesk::Parser parser(block.data(), block.size());
    return outcome(parser, [&] { return read(parser, block); });
}

}  // namespace ReadingOutcome
