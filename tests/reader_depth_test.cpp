// The nesting bound, at the bound, one past it and far past it, on a small stack.
#include <gtest/gtest.h>

#include <string>

#include "Parser.h"
#include "SmallStack.h"
#include "XmlElement.h"

namespace {

using Vesk::Parser;
using Vesk::XmlElement;

// The reading, the walk down the tree and its destruction share this stack. At the bound of 1000
// levels that leaves about 262 bytes a level (262144 / 1000).
constexpr std::size_t kSmallStack = 256 * 1024;

std::string nested(std::size_t depth, bool closed) {
    std::string document;
    // A closed level takes 7 bytes, "<e>" and "</e>", so 8 a level avoids regrowth.
    document.reserve(depth * 8);
    for (std::size_t i = 0; i < depth; ++i)
        document += "<e>";
    if (closed) {
        for (std::size_t i = 0; i < depth; ++i)
            document += "</e>";
    }
    return document;
}

// "ok", or the message of the failure.
std::string readOnSmallStack(const std::string& document, std::size_t* depthSeen) {
    // Stays in place if the callback never runs, so that case cannot pass for "ok".
    std::string outcome = "not run";
    const bool ran = testing_stack::runOnSmallStack(kSmallStack, [&] {
        try {
            Parser parser(document.data(), document.size());
            XmlElement::Ptr root = XmlElement::read(parser);
            // The root counts as level 1 and each step to a first child adds one, so
            // "<e><e></e></e>" gives 2.
            std::size_t depth = 1;
            for (const XmlElement* e = root.get(); e->childCount(); ++depth) {
                e = &*e->children().begin();
            }
            if (depthSeen)
                *depthSeen = depth;
            root.reset();  // the deepest tree is also destroyed on the small stack
            outcome = "ok";
        } catch (const std::exception& e) {
            outcome = e.what();
        }
    });
    EXPECT_TRUE(ran);
    return outcome;
}

TEST(Depth, DeepestAcceptedTreeReadsAndDestroysOnASmallStack) {
    std::size_t depth = 0;
    EXPECT_EQ(readOnSmallStack(nested(XmlElement::kMaxDepth, true), &depth), "ok");
    EXPECT_EQ(depth, XmlElement::kMaxDepth);
}

TEST(Depth, OnePastTheBoundFails) {
    EXPECT_EQ(readOnSmallStack(nested(XmlElement::kMaxDepth + 1, true), nullptr),
              "elements nested more than 1000 levels deep");
}

TEST(Depth, AMillionLevelsFailCleanly) {
    // Without close tags, a reader that checked the depth too late would report the end of the
    // buffer instead of this message.
    EXPECT_EQ(readOnSmallStack(nested(1000000, false), nullptr),
              "elements nested more than 1000 levels deep");
}

}  // namespace
