// The observed reading: what it reports, at which byte, and that watching a
// reading never changes it (same tree, same failure, same cursor).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Parser.h"
#include "ReadObserver.h"
#include "ReadingOutcome.h"
#include "XmlElement.h"

namespace {

using Vesk::Parser;
using Vesk::XmlAttribute;
using Vesk::XmlElement;

// Every report as one line: what, and the byte offsets it names.
class Recorder : public Vesk::ReadObserver {
  public:
    // Keeps a pointer into the document and copies nothing. The string has to outlive the
    // recorder, and the parser must read that same string, or the offsets mean nothing.
    explicit Recorder(const std::string& document) : base_(document.data()) {}
    std::vector<std::string> events;

    // A null text pointer means the element has no text to locate, and the event then has no
    // "text@" part.
    void element(const XmlElement& e, const char* lt, const char* tagEnd, const char* text,
                 bool hasContent) override {
        events.push_back("element " + std::string(e.name()) + " @" + at(lt) + ".." + at(tagEnd) +
                         (text ? " text@" + at(text) : "") + (hasContent ? " open" : ""));
    }
    void attribute(const XmlAttribute& a, const char* name) override {
        events.push_back("attribute " + std::string(a.name()) + " @" + at(name));
    }
    // The dropped name ends at nameEnd, while next is where reading goes on. For "t=-6" next lies
    // past the '=', so "-6" is then tried as a name itself.
    void droppedAttribute(const char* name, const char* nameEnd, const char* next) override {
        events.push_back("dropped " + std::string(name, nameEnd) + " @" + at(name) + " next@" +
                         at(next));
    }
    void skippedItem(const char* lt, const char* gt) override {
        events.push_back("item @" + at(lt) + ".." + at(gt));
    }
    void skippedBytes(const char* begin, const char* end) override {
        // Empty gaps are left out, so the expected lists name just the places where bytes were
        // passed over.
        if (begin != end)
            events.push_back("skipped [" + std::string(begin, end) + "] @" + at(begin));
    }
    void closeTag(const XmlElement& e, const char* lt, const char* end) override {
        events.push_back("close " + std::string(e.name()) + " @" + at(lt) + ".." + at(end));
    }
    void rootEnded(const char* rest) override { events.push_back("end @" + at(rest)); }
    // Failures are kept apart from the events, so tests can count them and compare kind and offset
    // without parsing text.
    void failed(Vesk::ReadFailure kind, const char* p) override {
        failures.push_back({kind, static_cast<std::size_t>(p - base_)});
    }

    struct Failure {
        Vesk::ReadFailure kind;
        std::size_t at;
    };
    std::vector<Failure> failures;

  private:
    std::string at(const char* p) const { return std::to_string(p - base_); }
    const char* base_;
};

TEST(ReadObserver, ReportsEveryReadAndSkippedPlace) {
    const std::string document =
        "\xEF\xBB\xBF<?xml v?><!-- a > b --><r t=-6 on k='1'> x <c/> y "
        "<!--z--><d/><e></e x></r >tail";
    Parser parser(document.data(), document.size());
    Recorder recorder(document);
    const XmlElement::Ptr root = XmlElement::read(parser, recorder);
    // An item's second offset is that of its '>', so the 9 bytes of "<?xml v?>" give 3..11. A
    // tag's second offset is one past its end, so the 4 bytes of "<c/>" give 46..50. Dropped
    // attributes come before the report of their element and kept ones after it, hence k at 37
    // follows "element r". The close tag of e ends at 72, after the space, and the junk "x>" is
    // reported on its own.
    const std::vector<std::string> expected = {
        "skipped [\xEF\xBB\xBF] @0",
        "item @3..11",
        "item @12..19",
        "skipped [ b -->] @20",
        "dropped t @29 next@31",
        "dropped -6 @31 next@34",
        "dropped on @34 next@37",
        "element r @26..43 text@44 open",
        "attribute k @37",
        "element c @46..50",
        "skipped [ y ] @50",
        "item @53..60",
        "element d @61..65",
        "element e @65..68 open",
        "close e @68..72",
        "skipped [x>] @72",
        "close r @74..79",
        "end @79",
    };
    EXPECT_EQ(recorder.events, expected);
    EXPECT_EQ(root->text(), "x");
}

// Documents the reader accepts and refuses, whole and cut at every length.
std::vector<std::string> documents() {
    std::vector<std::string> all = {
        "<a b='1' c=d e>t<b/>u</a>",
        "<?xml version='1.0'?><!DOCTYPE a><a><!-- x --><b/><![CDATA[ ]]><c/></a>junk<d/>",
        "<p:a x:y=\"1\"><q:b/></p:a>",
        "<a><b></c></a>",
        "<a/ >",
        "<a><!-- c --></a>",
        "<?a?b?>",
        "<a b=\"unterminated/>",
        "<1a/>",
    };
    // Throws if the directory cannot be opened. The iteration order is unspecified, which does not
    // matter because each document is compared on its own.
    for (const auto& entry : std::filesystem::directory_iterator(SONALITH_FUZZ_CORPUS)) {
        // Binary mode keeps line ends and control bytes as stored, so offsets match the file.
        std::ifstream in(entry.path(), std::ios::binary);
        all.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return all;
}

// A null observer selects the plain read, so both overloads pass through the same formatting. The
// tests below count on a failure's text holding "Exception " and ending in '@' and the cursor's
// offset.
std::string outcome(const std::string& document, Vesk::ReadObserver* observer) {
    return ReadingOutcome::of(document, [observer](Parser& parser) {
        return observer ? XmlElement::read(parser, *observer) : XmlElement::read(parser);
    });
}

// Every reading that fails tells its kind once, where the cursor stops, and
// one that succeeds tells none.
TEST(ReadObserver, WatchingChangesNothing) {
    std::size_t compared = 0;
    for (const std::string& whole : documents()) {
        // Runs from the empty document up to and including the whole one, so n bytes give n + 1
        // readings: 6 for "<1a/>".
        for (std::size_t length = 0; length <= whole.size(); ++length) {
            const std::string document = whole.substr(0, length);
            // Has to be built on the cut copy the parser reads, not on whole, because offsets are
            // pointer differences.
            Recorder recorder(document);
            const std::string watched = outcome(document, &recorder);
            ASSERT_EQ(watched, outcome(document, nullptr)) << document;
            const bool failed = watched.find("Exception ") != std::string::npos;
            ASSERT_EQ(recorder.failures.size(), failed ? 1u : 0u) << document;
            if (failed) {
                // Searching from the back makes an '@' earlier in the outcome harmless.
                ASSERT_EQ("@" + std::to_string(recorder.failures[0].at),
                          watched.substr(watched.rfind('@')))
                    << document;
            }
            ++compared;
        }
    }
    // The documents written out above give about 200 readings, so passing this needs the corpus to
    // have been found and read.
    EXPECT_GT(compared, 1000u);
}

TEST(ReadObserver, TellsWhyReadingFailed) {
    using Vesk::ReadFailure;
    // Offsets are where the cursor stops, often one byte into the markup: in "<a><!-- c --></a>"
    // the close tag starts at 13 and the failure is at 14, on the '/'. When several items precede
    // a close tag, the last one decides the kind: a comment then CDATA gives kCdataInContent, the
    // reverse kItemBeforeCloseTag.
    const struct {
        std::string document;
        ReadFailure kind;
        std::size_t at;
    } cases[] = {
        {"<a><b", ReadFailure::kTruncated, 5},
        {"<a b='1", ReadFailure::kTruncated, 7},
        {"<1a/>", ReadFailure::kBadElementStart, 1},
        {"<a>< b/></a>", ReadFailure::kBadElementStart, 4},
        {"<a><!-- c --></a>", ReadFailure::kItemBeforeCloseTag, 14},
        {"<a><b/><?p?></a>", ReadFailure::kItemBeforeCloseTag, 13},
        {"<a><![CDATA[x]]></a>", ReadFailure::kCdataInContent, 17},
        {"<a><!-- c --><![CDATA[x]]></a>", ReadFailure::kCdataInContent, 27},
        {"<a><![CDATA[x]]><!-- c --></a>", ReadFailure::kItemBeforeCloseTag, 27},
        {"<a><!-- c -->1</a>", ReadFailure::kItemBeforeCloseTag, 15},
        {"<a><!-- c --><1/></a>", ReadFailure::kBadElementStart, 14},
        {"<a/ >", ReadFailure::kBadEmptyTagEnd, 3},
        {"<?a?b?><a/>", ReadFailure::kBadInstructionEnd, 4},
        {"<a><b></c></a>", ReadFailure::kCloseTagMismatch, 9},
    };
    for (const auto& c : cases) {
        Recorder recorder(c.document);
        EXPECT_NE(outcome(c.document, &recorder).find("Exception "), std::string::npos)
            << c.document;
        ASSERT_EQ(recorder.failures.size(), 1u) << c.document;
        EXPECT_EQ(recorder.failures[0].kind, c.kind) << c.document;
        EXPECT_EQ(recorder.failures[0].at, c.at) << c.document;
    }

    std::string deep;
    // The <= adds one tag more than the bound allows.
    for (std::size_t i = 0; i <= Vesk::XmlElement::kMaxDepth; ++i)
        deep += "<a>";
    Recorder recorder(deep);
    outcome(deep, &recorder);
    ASSERT_EQ(recorder.failures.size(), 1u);
    EXPECT_EQ(recorder.failures[0].kind, ReadFailure::kTooDeep);
    // The tags within the bound fill 3 * kMaxDepth bytes. The extra tag starts right there, and
    // the cursor has passed its '<', hence the + 1.
    EXPECT_EQ(recorder.failures[0].at, 3 * Vesk::XmlElement::kMaxDepth + 1);
}

// The tree's block moves when a dense document outgrows its first estimate,
// so an observer cannot keep the addresses it is given; what it can count on
// is the order: the n-th element (and attribute) reported is the n-th of the
// finished tree in document order.
TEST(ReadObserver, ReportsInTheFinishedTreesOrder) {
    class Names : public Vesk::ReadObserver {
      public:
        std::vector<std::string> seen;
        // Kept as an integer because the object may be gone by the time it is compared; it must
        // not be turned back into a pointer and read.
        std::uintptr_t first = 0;  // where the root stood when it was reported
        void element(const XmlElement& e, const char*, const char*, const char*, bool) override {
            if (!first)
                first = reinterpret_cast<std::uintptr_t>(&e);
            seen.push_back("<" + std::string(e.name()));
        }
        void attribute(const XmlAttribute& a, const char*) override {
            seen.push_back(std::string(a.name()) + "=" + std::string(a.value()));
        }
    };
    // Gives 6001 elements and 3000 attributes in very short markup, enough for the tree to outgrow
    // its first block.
    std::string document = "<r>";
    for (int i = 0; i < 3000; ++i)
        document += "<a" + std::to_string(i) + " v='" + std::to_string(i) + "'><b/></a" +
                    std::to_string(i) + ">";
    document += "</r>";
    Names names;
    Parser parser(document.data(), document.size());
    const XmlElement::Ptr root = XmlElement::read(parser, names);
    ASSERT_TRUE(root);
    // If the root stayed where it was, the order check below would say nothing about a tree that
    // moves.
    EXPECT_NE(names.first, reinterpret_cast<std::uintptr_t>(root.get()))
        << "the tree did not move: the document is not dense enough";

    std::vector<std::string> finished;
    std::vector<const XmlElement*> pending{root.get()};
    while (!pending.empty()) {
        // Refers to the element in the tree, not to the vector's slot, so it stays valid after
        // pop_back.
        const XmlElement& e = *pending.back();
        pending.pop_back();
        finished.push_back("<" + std::string(e.name()));
        for (const XmlAttribute& a : e.attributes())
            finished.push_back(std::string(a.name()) + "=" + std::string(a.value()));
        // Marks where this element's children begin. Just that part is reversed, because the
        // entries below it are siblings still waiting, already in order.
        const std::size_t from = pending.size();
        for (const XmlElement& child : e.children())
            pending.push_back(&child);
        // The stack is popped from the back, so the first child has to end up last. For children
        // a0, a1, a2 it holds a2, a1, a0: a0 is taken first, then its own child b, and then a1,
        // which is document order.
        std::reverse(pending.begin() + static_cast<std::ptrdiff_t>(from), pending.end());
    }
    EXPECT_EQ(names.seen, finished);
}

}  // namespace
