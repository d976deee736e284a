// The tree's read interface: names split at the first colon, lookups by exact
// name taking the first match, and lists in document order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Parser.h"
#include "XmlElement.h"

namespace {

using Vesk::Parser;
using Vesk::XmlElement;

// The constructor copies the document into bytes and reads it through a Parser that is gone when
// the constructor ends, so root has to stand without that parser. The tests dereference root
// unchecked, so pass only documents that read.
struct Tree {
    explicit Tree(const std::string& document) : bytes(document) {
        Parser parser(bytes.data(), bytes.size());
        root = XmlElement::read(parser);
    }
    std::string bytes;
    XmlElement::Ptr root;
};

TEST(Tree, LookupsTakeTheFirstExactMatch) {
    // Three of the four children end up named setting, because the prefix ns is split off; the n
    // values tell which one a lookup found.
    Tree t("<r><setting n='1'/><Setting n='2'/><ns:setting n='3'/><setting n='4'/></r>");
    const XmlElement* first = t.root->findChild("setting");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->findAttribute("n")->value(), "1");
    EXPECT_EQ(t.root->findChild("Setting")->findAttribute("n")->value(), "2");
    // One letter short, then one space too many: a shared beginning is not a match, and the name
    // asked for is not trimmed.
    EXPECT_EQ(t.root->findChild("settin"), nullptr);
    EXPECT_EQ(t.root->findChild("setting "), nullptr);
    EXPECT_EQ(t.root->childCount(), 4u);

    // With the prefixed element first, the lookup returns it, n 3 and not 4: findChild compares
    // the part after the colon and ignores the prefix, so the full spelling ns:setting finds
    // nothing.
    Tree prefixed("<r><ns:setting n='3'/><setting n='4'/></r>");
    EXPECT_EQ(prefixed.root->findChild("setting")->findAttribute("n")->value(), "3");
    EXPECT_EQ(prefixed.root->findChild("ns:setting"), nullptr);
}

TEST(Tree, AttributesInOrderWithDuplicatesKept) {
    Tree t("<a value='1' Value='2' value='3' xmlns:v='4'/>");
    std::vector<std::string> names, values;
    for (const auto& a : t.root->attributes()) {
        names.emplace_back(a.name());
        values.emplace_back(a.value());
        // Attributes are not split as elements are: xmlns:v keeps its colon in the name and has no
        // prefix, which is why looking up v below finds nothing.
        EXPECT_TRUE(a.prefix().empty());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"value", "Value", "value", "xmlns:v"}));
    EXPECT_EQ(values, (std::vector<std::string>{"1", "2", "3", "4"}));
    EXPECT_EQ(t.root->findAttribute("value")->value(), "1");
    EXPECT_EQ(t.root->findAttribute("VALUE"), nullptr);
    EXPECT_EQ(t.root->findAttribute("v"), nullptr);
}

TEST(Tree, EmptyListsAndNoLookupResults) {
    Tree t("<a/>");
    EXPECT_TRUE(t.root->attributes().empty());
    EXPECT_TRUE(t.root->children().empty());
    EXPECT_EQ(t.root->childCount(), 0u);
    EXPECT_EQ(t.root->findAttribute(""), nullptr);
    EXPECT_EQ(t.root->findChild(""), nullptr);
    EXPECT_TRUE(t.root->text().empty());
}

// A second colon stays in the name, and either side may be empty. The element :x reports the same
// empty prefix as one without a colon, so prefix() alone does not tell them apart.
TEST(Tree, PrefixSplitsAtTheFirstColon) {
    struct {
        const char* document;
        const char* prefix;
        const char* name;
    } cases[] = {
        {"<a/>", "", "a"}, {"<a:b:c/>", "a", "b:c"}, {"<:x/>", "", "x"}, {"<p:/>", "p", ""}};
    for (const auto& c : cases) {
        Tree t(c.document);
        EXPECT_EQ(t.root->prefix(), c.prefix) << c.document;
        EXPECT_EQ(t.root->name(), c.name) << c.document;
    }
}

TEST(Tree, TextsAreNulTerminatedCopies) {
    std::string document = "<a b='v'>t<c/></a>";
    Tree t(document);
    // The same length keeps the string's storage in place, so a view into it would read '#' and
    // fail the comparisons below.
    t.bytes.assign(t.bytes.size(), '#');  // the tree must not refer to the document
    EXPECT_EQ(t.root->name(), "a");
    EXPECT_EQ(t.root->text(), "t");
    EXPECT_EQ(t.root->attributes()[0].value(), "v");
    // Each text here is one character long, so index 1 is the byte just past its end.
    EXPECT_EQ(t.root->name().data()[1], '\0');
    EXPECT_EQ(t.root->text().data()[1], '\0');
    EXPECT_EQ(t.root->attributes()[0].name().data()[1], '\0');
    EXPECT_EQ(t.root->attributes()[0].value().data()[1], '\0');
}

TEST(Tree, ManySiblingsAndLargeValuesSurviveBlockBoundaries) {
    std::string document = "<r>";
    for (int i = 0; i < 20000; ++i) {
        document += "<e" + std::to_string(i) + " v='" + std::to_string(i * 7) + "'/>";
    }
    // A single value of 3 MiB, after 20000 elements that need only a few bytes each.
    const std::string big(3 << 20, 'z');
    document += "<big v='" + big + "'/></r>";
    Tree t(document);
    ASSERT_EQ(t.root->childCount(), 20001u);
    int i = 0;
    for (const XmlElement& e : t.root->children()) {
        // The big element comes last and has no number in its name. Leaving here keeps i at 20000,
        // so the check after the loop fails if the list ends early.
        if (i == 20000) {
            EXPECT_EQ(e.findAttribute("v")->value(), big);
            break;
        }
        ASSERT_EQ(e.name(), "e" + std::to_string(i));
        ASSERT_EQ(e.findAttribute("v")->value(), std::to_string(i * 7));
        ++i;
    }
    EXPECT_EQ(i, 20000);
}

}  // namespace
