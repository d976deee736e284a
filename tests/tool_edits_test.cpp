// Edits of several rounds of fixes, each made on the text the round before
// left, as one list of edits on the original: the same text, and each change
// where it was made, so that `lint --diff` shows the changed lines alone.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "output/UnifiedDiff.h"

namespace {

using Sonalith::Tool::applyEdits;
using Sonalith::Tool::composeEdits;
using Sonalith::Tool::LintEdit;
using Rounds = std::vector<std::vector<LintEdit>>;

std::string applied(std::string text, const Rounds& rounds) {
    for (const std::vector<LintEdit>& edits : rounds)
        text = applyEdits(text, edits);
    return text;
}

TEST(ComposedEdits, LaterRoundsStayWhereTheyWereMade) {
    // Two fixes far apart, then one inside the first's new text and one past
    // the second: four small edits of the original, not one of all between.
    const std::string original =
        "<a v=1/>" + std::string(100000, ' ') + "<Tuning-CP/>" + std::string(50, ' ') + "<b>";
    const Rounds rounds{
        {{5, 1, "\"1\""}, {100008 + 1, 9, "tuning-cp"}},
        {{6, 1, "2"}, {100008 + 12 + 2 + 50 + 1, 1, "c"}},
    };
    const std::vector<LintEdit> composed = composeEdits(original.size(), rounds);
    EXPECT_EQ(applyEdits(original, composed), applied(original, rounds));
    ASSERT_EQ(composed.size(), 3u);
    EXPECT_EQ(composed[0].offset, 5u);
    EXPECT_EQ(composed[0].length, 1u);
    EXPECT_EQ(composed[0].text, "\"2\"");
    EXPECT_EQ(composed[1].text, "tuning-cp");
    EXPECT_EQ(composed[2].offset, original.size() - 2);
    EXPECT_EQ(composed[2].text, "c");
}

TEST(ComposedEdits, EdgesInsertionsAndDeletions) {
    const std::string original = "0123456789";
    const Rounds cases[] = {
        {},
        {{}},
        {{{0, 0, "ab"}}, {{0, 1, ""}, {11, 0, "z"}}},  // at both ends
        {{{2, 3, ""}}, {{1, 2, "xy"}}},                // over a deletion
        {{{3, 2, "abc"}}, {{0, 10, ""}}},              // all of it
        {{{4, 0, "q"}}, {{4, 1, "r"}}, {{4, 1, ""}}},  // an insertion undone
    };
    for (const Rounds& rounds : cases) {
        const std::vector<LintEdit> composed = composeEdits(original.size(), rounds);
        EXPECT_EQ(applyEdits(original, composed), applied(original, rounds));
        for (std::size_t i = 1; i < composed.size(); ++i)
            EXPECT_GT(composed[i].offset, composed[i - 1].offset + composed[i - 1].length);
    }
    EXPECT_TRUE(composeEdits(0, {}).empty());
    EXPECT_EQ(applyEdits("", composeEdits(0, {{{0, 0, "new"}}})), "new");
}

TEST(ComposedEdits, RandomRoundsGiveTheTextTheyMake) {
    std::mt19937 random(20270103);
    for (int trial = 0; trial < 2000; ++trial) {
        std::string text(random() % 40, 'x');
        for (char& c : text)
            c = static_cast<char>('a' + random() % 26);
        const std::string original = text;
        Rounds rounds;
        for (std::size_t round = random() % 4; round > 0; --round) {
            std::vector<LintEdit> edits;
            std::size_t at = 0;
            while (at <= text.size() && random() % 3 != 0) {
                const std::size_t offset = at + random() % (text.size() - at + 1);
                const std::size_t length = random() % (text.size() - offset + 1) / 2;
                edits.push_back({offset, length, std::string(random() % 4, 'A' + random() % 4)});
                at = offset + length + 1;
            }
            text = applyEdits(text, edits);
            rounds.push_back(std::move(edits));
        }
        const std::vector<LintEdit> composed = composeEdits(original.size(), rounds);
        ASSERT_EQ(applyEdits(original, composed), text) << "trial " << trial;
        // Apart: an original byte between any two.
        for (std::size_t i = 1; i < composed.size(); ++i)
            ASSERT_GT(composed[i].offset, composed[i - 1].offset + composed[i - 1].length)
                << "trial " << trial;
    }
}

}  // namespace
