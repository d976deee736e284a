// The reader's grammar, case by case: each document gives a tree or an exact failure.
#include <gtest/gtest.h>

#include <string>

#include "Parser.h"
#include "XmlElement.h"

namespace {

using Vesk::Parser;
using Vesk::XmlElement;

// One line per tree: [prefix^]name, " attr=value" each, " 'text'", " (children)".
std::string dump(const XmlElement& e) {
    // Elements are written before their children, in document order: "<a> x <b/> y <c/> z </a>"
    // becomes "a 'x' (b c)". The texts y and z do not show because text() holds just the run
    // before the first child.
    std::string out;
    if (!e.prefix().empty())
        out.append(e.prefix()).append("^");
    out.append(e.name());
    // Repeated attributes are printed one by one, so "x='1' x='2'" shows as " x=1 x=2". An
    // attribute's prefix stays inside its name, as in "xmlns:v=1".
    for (const auto& a : e.attributes())
        out.append(" ").append(a.name()).append("=").append(a.value());
    if (!e.text().empty())
        out.append(" '").append(e.text()).append("'");
    if (e.childCount()) {
        out += " (";
        bool first = true;
        for (const XmlElement& c : e.children()) {
            if (!first)
                out += ' ';
            first = false;
            // Recursion is bounded here, since the reader refuses trees deeper than
            // XmlElement::kMaxDepth.
            out += dump(c);
        }
        out += ')';
    }
    return out;
}

// Tells a tree from a failure, and which of the two exception classes carried the failure. Without
// it, a message thrown as the wrong class would still pass.
enum class Raised { Nothing, Parser, Element };

struct Outcome {
    Raised raised;
    std::string text;  // the tree's dump, or the failure's message
};

// Turns a reading into plain values that outlive the parser, the tree and the exception. An
// exception of another type is not caught here and fails the running test.
Outcome readDocument(const std::string& document) {
    try {
        Parser parser(document.data(), document.size());
        XmlElement::Ptr root = XmlElement::read(parser);
        return {Raised::Nothing, dump(*root)};
    } catch (const Parser::Exception& e) {
        return {Raised::Parser, e.what()};
    } catch (const XmlElement::Exception& e) {
        return {Raised::Element, e.what()};
    }
}

// The document is a C string, so a row stops at its first NUL byte. Documents that contain NUL
// bytes need a test of their own that passes an explicit length.
struct Case {
    const char* document;
    Raised raised;
    const char* expected;
};

// The brackets hold what is left of the document from the cursor on; at the end that is nothing.
const std::string kPastEnd = "Parse past end of buffer: []";

// Several rows pin down lenient behaviour that a stricter parser would reject. An item before the
// root ends at its first '>', so in "<!-- x > y < z --><a/>" the '<' before z is taken as the
// start of an element and fails. An attribute without a quoted value is dropped: "<a b=c
// d=\"2\"/>" keeps d alone. "<a>" is accepted when the document ends right after the tag, while
// "<a>text" and "<a><b>" run past the end.
const Case kCases[] = {
    // Documents without an element.
    {"", Raised::Parser, "Parse past end of buffer: []"},
    {"no element here", Raised::Parser, "Parse past end of buffer: []"},
    {"<", Raised::Element, "problem parsing"},
    // Items before the root, and what follows it.
    {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- c -->\n<!DOCTYPE d>\n<a/>", Raised::Nothing,
     "a"},
    {"\xEF\xBB\xBF  junk <a/>", Raised::Nothing, "a"},
    {"<?\?><a/>", Raised::Nothing, "a"},
    {"<?a?b?><a/>", Raised::Parser, "Skipping wrong character: [b?><a/>]"},
    {"<?pi", Raised::Parser, "Parse past end of buffer: []"},
    {"<?", Raised::Parser, "Parse past end of buffer: []"},
    {"<!-- a > b --><a/>", Raised::Nothing, "a"},
    {"<!-- x > y < z --><a/>", Raised::Element, "problem parsing"},
    {"<!-- never ends", Raised::Parser, "Parse past end of buffer: []"},
    {"<!a/>", Raised::Parser, "Parse past end of buffer: []"},
    {"<a/><b/>trailing <<< bytes", Raised::Nothing, "a"},
    {"<a></a junk>", Raised::Nothing, "a"},
    // Names.
    {"<1a/>", Raised::Element, "problem parsing"},
    {"< a/>", Raised::Element, "problem parsing"},
    {"<-a/>", Raised::Element, "problem parsing"},
    {"<.a/>", Raised::Element, "problem parsing"},
    {"<_a-1.b/>", Raised::Nothing, "_a-1.b"},
    {"<\xC3\xA9t\xC3\xA9/>", Raised::Nothing, "\xC3\xA9t\xC3\xA9"},
    {"<a:b:c/>", Raised::Nothing, "a^b:c"},
    {"<a\n/>", Raised::Nothing, "a"},
    {"<a", Raised::Parser, "Parse past end of buffer: []"},
    // Attributes.
    {"<a b=\"1\" c='2'/>", Raised::Nothing, "a b=1 c=2"},
    {"<a b=\"1\"c=\"2\">", Raised::Nothing, "a b=1 c=2"},
    {"<a b = = \"1\"/>", Raised::Nothing, "a b=1"},
    {"<a b \"1\"/>", Raised::Nothing, "a b=1"},
    {"<a b c>", Raised::Nothing, "a"},
    {"<a b=c>", Raised::Nothing, "a"},
    {"<a b=c d=\"2\"/>", Raised::Nothing, "a d=2"},
    {"<a =\"x\"/>", Raised::Nothing, "a =x"},
    {"<a b=\"x > y\"/>", Raised::Nothing, "a b=x > y"},
    {"<a b=\"<'\r\n\"/>", Raised::Nothing, "a b=<'\r\n"},
    {"<a b=\"&amp;\"/>", Raised::Nothing, "a b=&amp;"},
    {"<a x='1' x='2'/>", Raised::Nothing, "a x=1 x=2"},
    {"<a xmlns:v=\"1\"/>", Raised::Nothing, "a xmlns:v=1"},
    {"<a b", Raised::Parser, "Parse past end of buffer: []"},
    {"<a b=", Raised::Parser, "Parse past end of buffer: []"},
    {"<a b=\"1", Raised::Parser, "Parse past end of buffer: []"},
    // Ends of start tags.
    {"<a/ >", Raised::Parser, "Skipping wrong character: [ >]"},
    {"<a b='1'/b>", Raised::Parser, "Skipping wrong character: [b>]"},
    {"<a>", Raised::Nothing, "a"},
    {"<a>text", Raised::Parser, "Parse past end of buffer: []"},
    {"<a><b>", Raised::Parser, "Parse past end of buffer: []"},
    // Text and children.
    {"<a>\r\n  hi  there \t\r\n</a>", Raised::Nothing, "a 'hi  there'"},
    {"<a>\v x \f</a>", Raised::Nothing, "a '\v x \f'"},
    {"<a> x <b/> y <c/> z </a>", Raised::Nothing, "a 'x' (b c)"},
    {"<a><b><c/></b><d>t</d></a>", Raised::Nothing, "a (b (c) d 't')"},
    {"<a><!-- c --><b/></a>", Raised::Nothing, "a (b)"},
    {"<a><?pi x?><b/></a>", Raised::Nothing, "a (b)"},
    {"<a><b/><!-- c --></a>", Raised::Element, "problem parsing"},
    {"<a><!-- c --></a>", Raised::Element, "problem parsing"},
    {"<a><![CDATA[x]]></a>", Raised::Element, "problem parsing"},
    {"<a><", Raised::Element, "problem parsing"},
    {"<r><a></a junk><b/></r>", Raised::Nothing, "r (a b)"},
    // Close tags.
    {"<a></a>", Raised::Nothing, "a"},
    {"<a></a >", Raised::Nothing, "a"},
    {"<a></b>", Raised::Element, "expecting close tag for :a, but found :b"},
    {"<device_data></device>", Raised::Element,
     "expecting close tag for :device_data, but found :device"},
    {"<p:a></p:b>", Raised::Element, "expecting close tag for p:a, but found p:b"},
    {"<p:a></q:a>", Raised::Element, "expecting close tag for p:a, but found q:a"},
    {"<p:a></a>", Raised::Element, "expecting close tag for p:a, but found :a"},
    {"<a><b></a>", Raised::Element, "expecting close tag for :b, but found :a"},
    {"<a></a", Raised::Parser, "Parse past end of buffer: []"},
    {"<a></", Raised::Parser, "Parse past end of buffer: []"},
};

// Table rows run under the suite name Documents/Grammar, while the plain tests below run under
// Grammar; a test filter has to name both to cover them all.
class Grammar : public ::testing::TestWithParam<Case> {};

TEST_P(Grammar, GivesTreeOrExactFailure) {
    const Case& c = GetParam();
    // Both fields are compared with EXPECT, so a wrong exception class and a wrong message show up
    // in the same run.
    const Outcome outcome = readDocument(c.document);
    EXPECT_EQ(outcome.raised, c.raised);
    EXPECT_EQ(outcome.text, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Documents, Grammar, ::testing::ValuesIn(kCases));

TEST(Grammar, WrongCharacterCarriesTheWholeRestOfTheDocument) {
    // Long enough to show that the message is not cut to a fixed length. The byte after '/' has to
    // be '>', so the failure falls on the first x and the rest starts there.
    const std::string rest(100000, 'x');
    const Outcome outcome = readDocument("<a/" + rest);
    EXPECT_EQ(outcome.raised, Raised::Parser);
    EXPECT_EQ(outcome.text, "Skipping wrong character: [" + rest + "]");
}

TEST(Grammar, CursorStopsAfterTheRootAndItsTrailingSpace) {
    // The root ends at offset 11. The two spaces, CR and LF after it are skipped too, which leaves
    // the cursor at 15, on "<next/>".
    const std::string document = "<a><b/></a>  \r\n<next/>";
    Parser parser(document.data(), document.size());
    XmlElement::read(parser);
    EXPECT_EQ(std::string(parser.current()), "<next/>");
}

TEST(Grammar, NulBytesAreOrdinaryBytes) {
    // The explicit length is needed: built from the bare literal, the string would end after the
    // x, at the first NUL.
    const std::string document("<a b=\"x\0y\">t\0u</a>", 19);
    Parser parser(document.data(), document.size());
    XmlElement::Ptr root = XmlElement::read(parser);
    EXPECT_EQ(root->attributes()[0].value(), std::string_view("x\0y", 3));
    EXPECT_EQ(root->text(), std::string_view("t\0u", 3));
}

TEST(Parser, RefusesDocumentsOf4GiBOrMore) {
    // Nothing is read: the length alone is refused.
    const char byte = '<';
    // Just one byte exists behind the pointer, so the constructor has to refuse by length before
    // it touches the data. The shift needs a size_t wider than 32 bits.
    EXPECT_THROW(Parser(&byte, std::size_t(1) << 32), Parser::Exception);
    EXPECT_NO_THROW(Parser(&byte, 1));
}

TEST(Parser, MovesAndTheirFailures) {
    const std::string text = "ab c";
    Parser p(text.data(), text.size());
    // The cursor's path through "ab c": expect steps past the byte it matched (1), skipTo stops on
    // the byte it looks for (3), and seek(nullptr) goes back to the start. skipToAnyOf then stops
    // on the space (2) and skipAnyOf moves past it (3).
    EXPECT_EQ(p.expect('a'), text.data() + 1);
    EXPECT_EQ(p.skipTo('c'), text.data() + 3);
    p.seek(nullptr);
    EXPECT_EQ(p.current(), text.data());
    EXPECT_EQ(p.skipToAnyOf(Vesk::ByteSet(" ")), text.data() + 2);
    EXPECT_EQ(p.skipAnyOf(Vesk::ByteSet(" ")), text.data() + 3);
    try {
        p.expect('x');
        FAIL() << "expect of another byte must fail";
    } catch (const Parser::Exception& e) {
        EXPECT_STREQ(e.what(), "Skipping wrong character: [c]");
    }
    // The failed expect left the cursor on 'c' at 3, so a single advance reaches the end at 4.
    p.advance();
    EXPECT_TRUE(p.atEnd());
    // Skipping a set at the end is no failure, unlike the four moves below: zero matching bytes is
    // a valid result.
    EXPECT_EQ(p.skipAnyOf(Vesk::ByteSet(" ")), p.end());
    // The unary plus turns each lambda into a plain function pointer. Lambdas have distinct types,
    // and the braced list needs a single one to deduce.
    for (auto move : {+[](Parser& q) { q.advance(); }, +[](Parser& q) { q.expect('c'); },
                      +[](Parser& q) { q.skipTo('c'); },
                      +[](Parser& q) { q.skipToAnyOf(Vesk::ByteSet("c")); }}) {
        try {
            move(p);
            FAIL() << "a move at the end must fail";
        } catch (const Parser::Exception& e) {
            EXPECT_EQ(std::string(e.what()), kPastEnd);
        }
    }
}

}  // namespace
