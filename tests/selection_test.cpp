// The selection ParseTuningData makes, as the tool asks for it too: the index
// of profiles by their exact criteria selects what the search selects, and the
// narrowest criteria of a profile are what a host can pass for it.
#include <gtest/gtest.h>

#include <string>

#include "ParsedTree.h"
#include "Selection.h"
#include "XmlElement.h"

namespace {

using Sonalith::ProfileIndex;
using Sonalith::TuningCriteria;
using namespace std::string_literals;

using Tree = testing_tree::ParsedTree;

// The s suffix makes a std::string of the whole literal, with its length; as a plain C string it
// would end at the NUL in brand='B. The root has six children: endpoints 0 to 4, then the other
// element, whose nested endpoint holds the only profile of type q.
const std::string kDocument =
    "<device_data>"
    "<endpoint type='s' operating_mode='n' brand='A' model='1'>"
    "<profile type='m'/><profile type='m'/><profile type='v'/><profile/></endpoint>"
    "<endpoint type='s' operating_mode='n' brand='A' model='1'><profile type='x'/>"
    "<profile type='m'/></endpoint>"
    "<endpoint type='s' operating_mode='' brand='A' model='2'><profile type=''/></endpoint>"
    "<endpoint type='s' brand='A' model='3'><profile type='m'/></endpoint>"
    "<endpoint type='h' operating_mode='n' brand='B\0c' model='4'><profile type='m'/>"
    "<profile type='m\0'/></endpoint>"
    "<other><endpoint type='s' operating_mode='n' brand='A' model='1'><profile type='q'/>"
    "</endpoint></other>"
    "</device_data>"s;

// Gives a selection as "endpoint/profile", both counted from 0 among all children, whatever their
// names. Elements are compared by address, so the selection must come from the tree of this root.
// An endpoint that is not a direct child of the root would show as the child count, 6 for
// kDocument.
std::string where(const std::optional<Sonalith::ProfileSelection>& selection,
                  const Vesk::XmlElement& root) {
    if (!selection)
        return "none";
    int endpoint = 0;
    for (const Vesk::XmlElement& child : root.children()) {
        if (&child == selection->endpoint)
            break;
        ++endpoint;
    }
    int profile = 0;
    for (const Vesk::XmlElement& child : selection->endpoint->children()) {
        if (&child == selection->profile)
            break;
        ++profile;
    }
    return std::to_string(endpoint) + "/" + std::to_string(profile);
}

TEST(Selection, TheIndexSelectsWhatTheSearchSelects) {
    const Tree tree(kDocument);
    ASSERT_TRUE(tree.root);
    const ProfileIndex index(*tree.root);
    // The fields are endpoint type, operating mode, brand, model and profile type. An empty mode,
    // brand or model accepts any value the endpoint has, but not a missing attribute; the two
    // types must match exactly, even when empty.
    const TuningCriteria queries[] = {
        {"s", "n", "A", "1", "m"}, {"s", "n", "A", "1", "x"}, {"s", "n", "A", "1", "v"},
        {"s", "", "A", "2", ""},   {"s", "n", "A", "1", ""},  {"s", "", "", "", "m"},
        {"s", "n", "", "", "x"},   {"s", "", "A", "3", "m"},  {"h", "n", "B", "4", "m"},
        {"h", "", "", "4", "m"},   {"s", "n", "A", "1", "q"}, {"S", "n", "A", "1", "m"},
        {"", "", "", "", ""},
    };
    // Matched to the queries by position, so a new query needs its entry here. The second gives
    // 1/0 because endpoint 0 fits but has no profile x, and the search goes on. The fifth gives
    // none because a profile without a type does not match an empty one. The ninth gives none
    // because B is not the whole brand, which goes on after its NUL.
    const std::string expected[] = {"0/0",  "1/0",  "0/2", "2/0",  "none", "0/0", "1/0",
                                    "none", "none", "4/0", "none", "none", "none"};
    for (std::size_t i = 0; i < std::size(queries); ++i) {
        const TuningCriteria& q = queries[i];
        const std::string label = q.endpointType + "/" + q.operatingMode + "/" + q.brand + "/" +
                                  q.model + "/" + q.profileType;
        // Search and index are each held to the written answer, not only to each other, so a
        // mistake they share still shows.
        EXPECT_EQ(where(Sonalith::selectProfile(*tree.root, q), *tree.root), expected[i]) << label;
        EXPECT_EQ(where(index.select(q), *tree.root), expected[i]) << label;
    }
}

// A file of many endpoints, over many pages of the tree and many hashes: some
// share their values, some lack an attribute, profiles repeat their types.
// Every query made of the values they hold, each choice of the optional
// criteria left empty, selects what the search selects.
TEST(Selection, TheIndexSelectsWhatTheSearchSelectsOnALargeFile) {
    std::string document = "<device_data><constant/>";
    const auto value = [](const char* name, int v) {
        return std::string(" ") + name + "='" + std::to_string(v) + "'";
    };
    for (int e = 0; e < 600; ++e) {
        document += "<endpoint" + value("type", e % 3);
        // Endpoint 5, for example, becomes type 2, brand 0, model 5 with no operating_mode, so no
        // query can select it, not even one with an empty mode.
        if (e % 17 != 5)
            document += value("operating_mode", e % 4);
        document += value("brand", e % 5) + value("model", e % 7) + ">";
        // One to four profiles with consecutive types modulo 6: endpoint 5 gets types 5 and 0.
        // Types repeat between endpoints but not within one.
        for (int p = 0; p < 1 + e % 4; ++p)
            document += "<profile" + value("type", (e + p) % 6) + "><tuning-cp/></profile>";
        // Has a type but is not a profile, so it must not be selected.
        document += "<other" + value("type", 1) + "/></endpoint>";
    }
    document += "</device_data>";
    const Tree tree(document);
    ASSERT_TRUE(tree.root);
    const ProfileIndex index(*tree.root);
    std::size_t selected = 0;
    // Each range goes one past the values in the file. For mode, brand and model the extra number
    // stands for an empty criterion; for the two types, 3 and 6 are values that nothing in the
    // file has.
    for (int type = 0; type < 4; ++type) {
        for (int mode = 0; mode < 5; ++mode) {
            for (int brand = 0; brand < 6; ++brand) {
                for (int model = 0; model < 8; ++model) {
                    for (int profile = 0; profile < 7; ++profile) {
                        const auto text = [](int v, int none) {
                            return v == none ? std::string() : std::to_string(v);
                        };
                        const TuningCriteria q{std::to_string(type), text(mode, 4), text(brand, 5),
                                               text(model, 7), std::to_string(profile)};
                        const auto expected = Sonalith::selectProfile(*tree.root, q);
                        const auto got = index.select(q);
                        // The constant element is child 0 of the root, so the first endpoint shows
                        // as 1: all criteria 0 give 1/0. ASSERT stops at the first of the 6720
                        // queries that differs.
                        ASSERT_EQ(where(got, *tree.root), where(expected, *tree.root))
                            << q.endpointType << "/" << q.operatingMode << "/" << q.brand << "/"
                            << q.model << "/" << q.profileType;
                        selected += got.has_value();
                    }
                }
            }
        }
    }
    // Without this the test would also pass if both sides selected nothing.
    EXPECT_GT(selected, 1000u);
    EXPECT_GT(document.size(), std::size_t(64) << 10);
}

TEST(Selection, NarrowestCriteriaAreWhatAHostCanPass) {
    const Tree tree(kDocument);
    std::vector<std::string> seen;
    // Visits the profiles in document order, ten in all; the endpoint nested in the other element
    // is not visited.
    Sonalith::forEachProfile(
        *tree.root, [&](const Vesk::XmlElement& endpoint, const Vesk::XmlElement& profile) {
            const auto criteria = Sonalith::narrowestCriteria(endpoint, profile);
            if (!criteria) {
                seen.push_back("none");
                return;
            }
            // The criteria are passed back to the search, and the position it finds is noted
            // beside them. Where that is not the profile's own position, an earlier profile
            // answers to the same criteria.
            seen.push_back(criteria->endpointType + "/" + criteria->operatingMode + "/" +
                           criteria->brand + "/" + criteria->model + "/" + criteria->profileType +
                           " " + where(Sonalith::selectProfile(*tree.root, *criteria), *tree.root));
        });
    // An empty brand still reaches endpoint 4, because it accepts any brand present. A profile
    // type has no such way out, since an empty one matches only an empty type.
    const std::vector<std::string> expected = {
        "s/n/A/1/m 0/0", "s/n/A/1/m 0/0",  // the second is shadowed by the first
        "s/n/A/1/v 0/2", "none",           // no type
        "s/n/A/1/x 1/0", "s/n/A/1/m 0/0",  // and so is a later endpoint's
        "s//A/2/ 2/0",   "none",           // no operating_mode
        "h/n//4/m 4/0",                    // a brand with a NUL: only an empty one reaches it
        "none",                            // a type with a NUL: nothing does
    };
    EXPECT_EQ(seen, expected);
}

TEST(Selection, ACriterionNeverMatchesAMissingAttribute) {
    // The three cases in one element: type has a value, brand is present but empty, and
    // operating_mode is missing.
    const Tree tree("<endpoint type='t' brand=''/>");
    const auto& criteria = Sonalith::kCriteria;
    EXPECT_TRUE(Sonalith::meets(*tree.root, criteria[0], "t"));
    EXPECT_FALSE(Sonalith::meets(*tree.root, criteria[0], "T"));
    // The endpoint type is not optional: empty does not stand for any value here.
    EXPECT_FALSE(Sonalith::meets(*tree.root, criteria[0], ""));
    EXPECT_FALSE(Sonalith::meets(*tree.root, criteria[1], ""));  // no operating_mode
    EXPECT_TRUE(Sonalith::meets(*tree.root, criteria[2], ""));
    // Only an empty criterion is a wildcard; an empty attribute in the file does not accept every
    // brand.
    EXPECT_FALSE(Sonalith::meets(*tree.root, criteria[2], "b"));
}

}  // namespace
