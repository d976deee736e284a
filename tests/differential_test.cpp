// The reader against pugixml as an oracle, on well-formed documents inside the
// reader's subset: no entity or character references, no CDATA, no mixed
// content (an element holds text or children, never both), and no name that
// begins with a colon (the reader keeps no trace of an empty prefix). There
// the two must give the same elements, names, attributes in order and texts.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "Parser.h"
#include "StringUtil.h"
#include "XmlElement.h"

namespace {

using Vesk::XmlElement;

// parse_minimal keeps values and text verbatim: no escapes, no line-end or
// white-space conversion, and only elements and text in the tree.
constexpr unsigned kOracleOptions = pugi::parse_minimal;

std::string qualifiedName(const XmlElement& e) {
    return e.prefix().empty() ? std::string(e.name())
                              : std::string(e.prefix()) + ":" + std::string(e.name());
}

// Empty when the trees agree, else where and how they first differ.
std::string difference(const XmlElement& vesk, const pugi::xml_node& oracle,
                       const std::string& where) {
    const std::string here = where + "/" + oracle.name();
    if (qualifiedName(vesk) != oracle.name())
        return here + ": name " + qualifiedName(vesk);
    if (std::string(vesk.text()) != Vesk::StringUtil::trim(oracle.child_value()))
        return here + ": text [" + std::string(vesk.text()) + "] against [" + oracle.child_value() +
               "]";
    auto attribute = oracle.attributes_begin();
    for (const Vesk::XmlAttribute& a : vesk.attributes()) {
        if (attribute == oracle.attributes_end())
            return here + ": extra attribute " + std::string(a.name());
        if (a.name() != attribute->name() || a.value() != attribute->value())
            return here + ": attribute " + std::string(a.name()) + "=[" + std::string(a.value()) +
                   "] against " + attribute->name() + "=[" + attribute->value() + "]";
        ++attribute;
    }
    if (attribute != oracle.attributes_end())
        return here + ": missing attribute " + attribute->name();
    auto child = vesk.children().begin();
    for (const pugi::xml_node& o : oracle.children()) {
        if (o.type() != pugi::node_element)
            continue;
        if (child == vesk.children().end())
            return here + ": missing child " + o.name();
        const std::string inner = difference(*child, o, here);
        if (!inner.empty())
            return inner;
        ++child;
    }
    if (child != vesk.children().end())
        return here + ": extra child " + qualifiedName(*child);
    return "";
}

// Empty when the reader's tree of document matches pugixml's.
std::string compare(const std::string& document) {
    pugi::xml_document oracle;
    const pugi::xml_parse_result parsed =
        oracle.load_buffer(document.data(), document.size(), kOracleOptions, pugi::encoding_utf8);
    if (!parsed)
        return std::string("pugixml refuses it: ") + parsed.description();
    try {
        Vesk::Parser parser(document.data(), document.size());
        const XmlElement::Ptr root = XmlElement::read(parser);
        return difference(*root, oracle.document_element(), "");
    } catch (const std::exception& e) {
        return std::string("the reader refuses it: ") + e.what();
    }
}

// Documents of the subset, with the freedoms XML leaves: white space in tags,
// either quote, '>' and the other quote in values, line breaks, UTF-8 names,
// declarations, comments and processing instructions around the root.
class Generator {
  public:
    explicit Generator(unsigned seed) : random_(seed) {}

    std::string document() {
        std::string out;
        if (chance(2))
            out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
        out += space();
        if (chance(4))
            out += "<!DOCTYPE root>" + space();
        if (chance(3))
            out += "<!-- " + word(12) + " -->" + space();
        if (chance(4))
            out += "<?pi " + word(6) + "?>" + space();
        element(out, 0);
        out += space();
        if (chance(3))
            out += "<!--" + word(5) + "-->";
        return out;
    }

  private:
    bool chance(unsigned oneIn) { return random_() % oneIn == 0; }
    std::size_t below(std::size_t n) { return random_() % n; }
    char pick(const std::string& from) { return from[below(from.size())]; }

    std::string space() {
        std::string s;
        for (std::size_t n = below(3); n; --n)
            s += pick(" \t\r\n");
        return s;
    }
    std::string word(std::size_t longest) {
        std::string s;
        for (std::size_t n = below(longest + 1); n; --n)
            s += pick("abcdefghij klmnop");
        return s;
    }
    std::string name() {
        static const std::string kStart = "abcdefghijklmnopqrstuvwxyzABCDEFXYZ_";
        static const std::string kRest = "abcdefxyz0123456789._-";
        std::string s(1, pick(kStart));
        if (chance(8))
            s = "\xc3\xa9";  // a UTF-8 letter
        for (std::size_t n = below(7); n; --n)
            s += pick(kRest);
        if (chance(6))
            return "p" + std::string(1, pick(kStart)) + ":" + s;
        return s;
    }
    // Bytes a quoted value or text may hold in the subset.
    std::string characters(char quote) {
        static const std::string kAny = "abcxyz019 \t\r\n>'\"/=?!-:;\xc3\xa9";
        std::string s;
        for (std::size_t n = below(12); n; --n) {
            const char c = pick(kAny);
            if (c != quote)
                s += c;
        }
        return s;
    }

    void element(std::string& out, int depth) {
        const std::string tag = name();
        out += "<" + tag;
        std::vector<std::string> used;
        for (std::size_t n = below(5); n; --n) {
            std::string attribute = name();
            if (std::find(used.begin(), used.end(), attribute) != used.end())
                continue;  // names are unique within a start tag
            used.push_back(attribute);
            const char quote = chance(2) ? '"' : '\'';
            out += pick(" \t\r\n") + space() + attribute + space() + "=" + space() + quote +
                   characters(quote) + quote;
        }
        out += space();
        if (chance(4)) {
            out += "/>";
            return;
        }
        out += ">";
        if (depth < 6 && chance(2)) {
            for (std::size_t n = 1 + below(4); n; --n) {
                out += space();
                element(out, depth + 1);
            }
            out += space();
        } else {
            const std::string text = characters('<');
            out += text;
        }
        out += "</" + tag + space() + ">";
    }

    std::mt19937 random_;
};

TEST(Differential, GeneratedDocuments) {
    for (unsigned seed = 1; seed <= 3000; ++seed) {
        const std::string document = Generator(seed).document();
        ASSERT_EQ(compare(document), "") << "seed " << seed << ": " << document;
    }
}

// A corpus member is inside the subset when pugixml reads it and it holds no
// reference, CDATA, NUL byte, mixed content or name that begins with a colon.
bool insideSubset(const std::string& document) {
    if (document.find_first_of(std::string("&\0", 2)) != std::string::npos ||
        document.find("<![CDATA[") != std::string::npos || document.find("<:") != std::string::npos)
        return false;
    pugi::xml_document oracle;
    if (!oracle.load_buffer(document.data(), document.size(), kOracleOptions, pugi::encoding_utf8))
        return false;
    struct Mixed : pugi::xml_tree_walker {
        bool found = false;
        bool for_each(pugi::xml_node& node) override {
            if (node.type() == pugi::node_element &&
                node.find_child([](pugi::xml_node n) { return n.type() == pugi::node_element; }) &&
                node.find_child([](pugi::xml_node n) { return n.type() == pugi::node_pcdata; }))
                found = true;
            return true;
        }
    } mixed;
    oracle.traverse(mixed);
    return !mixed.found;
}

TEST(Differential, WellFormedCorpusMembers) {
    std::size_t compared = 0;
    for (const auto& entry : std::filesystem::directory_iterator(SONALITH_FUZZ_CORPUS)) {
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string document{std::istreambuf_iterator<char>(in),
                                   std::istreambuf_iterator<char>()};
        if (!insideSubset(document))
            continue;
        ++compared;
        EXPECT_EQ(compare(document), "") << entry.path();
    }
    RecordProperty("compared", static_cast<int>(compared));
    EXPECT_GE(compared, 3u) << "the seed corpus should hold well-formed documents";
}

}  // namespace
