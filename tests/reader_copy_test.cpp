// How the tree holds its copies of the document: each element's bytes are
// copied once and cut into NUL-terminated names, values and text in place, so
// every spelling of a start tag must still give exactly its strings, each
// followed by a NUL, and the scans must stop at the right byte whatever the
// length of the run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Parser.h"
#include "XmlElement.h"

namespace {

using Vesk::Parser;
using Vesk::XmlElement;

// Every string of the tree, each checked for the NUL after it.
void collect(const XmlElement& e, std::vector<std::string>& out, std::vector<std::string>& bad) {
    auto take = [&](const char* what, std::string_view s) {
        out.push_back(std::string(what) + "[" + std::string(s) + "]");
        if (s.data()[s.size()] != '\0')
            bad.push_back(out.back());
    };
    out.push_back("prefix[" + std::string(e.prefix()) + "]");
    take("name", e.name());
    take("text", e.text());
    for (const auto& a : e.attributes()) {
        take("attr", a.name());
        take("value", a.value());
    }
    for (const XmlElement& c : e.children())
        collect(c, out, bad);
}

struct Case {
    std::string document;
    std::vector<std::string> strings;  // in the order collect gives them
};

const std::string kRun(100, 'v');  // past the in-line search, into memchr
const std::string kSpaces(100, ' ');

const Case kCases[] = {
    {"<a b=\"1\"/>", {"prefix[]", "name[a]", "text[]", "attr[b]", "value[1]"}},
    {"<a b = = \"1\" c\t=\n'2'/>",
     {"prefix[]", "name[a]", "text[]", "attr[b]", "value[1]", "attr[c]", "value[2]"}},
    {"<a b==\"\" =\"x\"/>",
     {"prefix[]", "name[a]", "text[]", "attr[b]", "value[]", "attr[]", "value[x]"}},
    {"<a b='1' >  t u  <c/></a>",
     {"prefix[]", "name[a]", "text[t u]", "attr[b]", "value[1]", "prefix[]", "name[c]", "text[]"}},
    {"<p:a x:y='1'>t</p:a>", {"prefix[p]", "name[a]", "text[t]", "attr[x:y]", "value[1]"}},
    {"<a b='1' c=d e='2'/>",
     {"prefix[]", "name[a]", "text[]", "attr[b]", "value[1]", "attr[e]", "value[2]"}},
    {"<a>" + kSpaces + "<b v='" + kRun + "'/>" + kSpaces + "</a>",
     {"prefix[]", "name[a]", "text[]", "prefix[]", "name[b]", "text[]", "attr[v]",
      "value[" + kRun + "]"}},
    {"<a v='0123456789abcdef0123'>" + kRun + "</a>",
     {"prefix[]", "name[a]", "text[" + kRun + "]", "attr[v]", "value[0123456789abcdef0123]"}},
    // A close tag spelled differently from its start tag still closes it.
    {"<a></:a>", {"prefix[]", "name[a]", "text[]"}},
    {"<:a></a>", {"prefix[]", "name[a]", "text[]"}},
};

void expectStrings(const Case& c) {
    Parser parser(c.document.data(), c.document.size());
    const XmlElement::Ptr root = XmlElement::read(parser);
    std::vector<std::string> strings, bad;
    collect(*root, strings, bad);
    const std::string shown = c.document.substr(0, 60);
    EXPECT_EQ(strings, c.strings) << shown;
    EXPECT_TRUE(bad.empty()) << shown << ": " << bad.front();
}

TEST(TreeCopies, EveryStringExactAndNulTerminated) {
    for (const Case& c : kCases)
        expectStrings(c);
}

// Lengths and counts past 16 bits, which take the records' wide form: the
// strings, and the elements that follow, come out as for short ones.
const std::string kLong(70000, 'n');
const std::string kLongText = "t" + std::string(70000, ' ') + "t";

const Case kWideCases[] = {
    {"<" + kLong + " a='1'>x<c/></" + kLong + ">",
     {"prefix[]", "name[" + kLong + "]", "text[x]", "attr[a]", "value[1]", "prefix[]", "name[c]",
      "text[]"}},
    {"<r><" + kLong + ":a/><b/></r>",
     {"prefix[]", "name[r]", "text[]", "prefix[" + kLong + "]", "name[a]", "text[]", "prefix[]",
      "name[b]", "text[]"}},
    {"<r><a " + kLong + "='1' b='" + kLong + "'/><c d='2'/></r>",
     {"prefix[]", "name[r]", "text[]", "prefix[]", "name[a]", "text[]", "attr[" + kLong + "]",
      "value[1]", "attr[b]", "value[" + kLong + "]", "prefix[]", "name[c]", "text[]", "attr[d]",
      "value[2]"}},
    {"<r><a b='1'>" + kLongText + " <c d='2'/></a><e/></r>",
     {"prefix[]", "name[r]", "text[]", "prefix[]", "name[a]", "text[" + kLongText + "]", "attr[b]",
      "value[1]", "prefix[]", "name[c]", "text[]", "attr[d]", "value[2]", "prefix[]", "name[e]",
      "text[]"}},
};

TEST(TreeCopies, WideRecordsHoldTheirStrings) {
    for (const Case& c : kWideCases)
        expectStrings(c);
}

// 40 attributes, and more than a 16-bit count holds.
TEST(TreeCopies, ManyAttributesKeepTheirOrder) {
    for (const int count : {40, 70000}) {
        std::string document = "<r><a";
        for (int i = 0; i < count; ++i)
            document += " n" + std::to_string(i) + "='" + std::to_string(i * 7) + "'";
        document += " >text<b c='x'/></a><d/></r>";
        Parser parser(document.data(), document.size());
        const XmlElement::Ptr root = XmlElement::read(parser);
        ASSERT_EQ(root->childCount(), 2u);
        const XmlElement& a = *root->children().begin();
        ASSERT_EQ(a.attributes().size(), static_cast<std::size_t>(count));
        int i = 0;
        for (const auto& attribute : a.attributes()) {
            EXPECT_EQ(attribute.name(), "n" + std::to_string(i));
            EXPECT_EQ(attribute.value(), std::to_string(i * 7));
            ++i;
        }
        EXPECT_EQ(i, count);
        EXPECT_EQ(a.text(), "text");
        ASSERT_EQ(a.childCount(), 1u);
        EXPECT_EQ(a.children().begin()->attributes().size(), 1u);
        EXPECT_NE(root->findChild("d"), nullptr);
    }
}

// Blocks of 4 MiB and more, the arena's own mappings on some systems: a tree
// spread over several, and one value larger than a block, read back whole.
TEST(TreeCopies, LargeBlocksHoldTheirElements) {
    std::string document = "<r>";
    for (int i = 0; i < 100000; ++i)
        document += "<e" + std::to_string(i % 97) + " v='" + std::to_string(i) + "'/>\n";
    const std::string big(5 << 20, 'z');
    document += "<big v='" + big + "'/></r>";
    Parser parser(document.data(), document.size());
    XmlElement::Ptr root = XmlElement::read(parser);
    ASSERT_EQ(root->childCount(), 100001u);
    int i = 0;
    for (const XmlElement& e : root->children()) {
        if (i == 100000) {
            EXPECT_EQ(e.findAttribute("v")->value(), big);
            break;
        }
        ASSERT_EQ(e.findAttribute("v")->value(), std::to_string(i));
        ++i;
    }
    EXPECT_EQ(i, 100000);
}

// Scans that run past the document's last '>' still meet its end.
TEST(TreeCopies, ScansPastTheLastCloseFailAtTheEnd) {
    const std::vector<std::string> documents = {
        "<r><a/> <b c", "<r><a b='>' c", "<r><a/>  " + kSpaces,
        "<r>" + kRun,   "<a b='>'",      "<r></r" + kRun};
    for (const std::string& document : documents) {
        Parser parser(document.data(), document.size());
        try {
            XmlElement::read(parser);
            ADD_FAILURE() << document << ": read";
        } catch (const Parser::Exception& e) {
            EXPECT_STREQ(e.what(), "Parse past end of buffer: []") << document;
        }
    }
}

}  // namespace
