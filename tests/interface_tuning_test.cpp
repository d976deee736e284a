// ParseTuningData: selection by the five criteria, the layout of the text,
// preset resolution and every way a call gives null.
#include <gtest/gtest.h>

#include <cstring>

#include "InterfaceSupport.h"

namespace {

using testing_files::ScratchDir;
using testing_host::Criteria;
using testing_host::deviceData;
using testing_host::Handle;
using testing_host::take;
using testing_host::tuningText;

// gtest builds a new fixture object for each test, so dir_ is shared by the calls within one test
// and not between tests.
class Tuning : public ::testing::Test {
  protected:
    // Every call writes the same file name again and opens it anew. The handle lives only inside
    // the call, so it is gone before the next call replaces the file.
    std::optional<std::string> tuning(const std::string& body, const Criteria& c) {
        Handle h(dir_.write("tuning.xml", deviceData(body)));
        EXPECT_TRUE(h);
        return tuningText(h.get(), c);
    }
    ScratchDir dir_;
};

// The fs_48000 value gives the frequency line, and low is the constant that preset='low' resolves
// to -6. Tests that expect a text need a frequency constant, since without one the call gives
// null.
const std::string kFrequency = "<constant><rate fs_48000='48000'/><low target='-6'/></constant>";

// The attributes are pasted in as they stand, so a row can leave one out or give one twice.
std::string endpoint(const std::string& attributes, const std::string& profiles) {
    return "<endpoint " + attributes + ">" + profiles + "</endpoint>";
}

// The marker becomes the value of the single entry m, so the returned text tells which of several
// profiles was selected.
std::string profile(const std::string& type, const std::string& marker) {
    return "<profile type='" + type + "'><tuning-cp><m value='" + marker +
           "'/></tuning-cp><tuning-vlldp/></profile>";
}

// The whole text for kFrequency and a profile made by profile(). The empty tuning-vlldp block
// still gives its header, and no line break follows it.
std::string markedText(const std::string& marker) {
    return "frequency=48000\r\n\r\n[tuning-cp] :\r\nm=" + marker + "\r\n\r\n[tuning-vlldp] :";
}

TEST_F(Tuning, SelectionWorkedExample) {
    const std::string body =
        "<constant><f fs_48000='F'/></constant>"
        "<endpoint type='T' operating_mode='O' brand='B' model='M'>"
        "<profile type='Q'><tuning-cp/><tuning-vlldp/></profile></endpoint>"
        "<endpoint type='T' operating_mode='O' brand='B' model='M'>"
        "<profile type='Q'><tuning-cp/><tuning-vlldp/></profile>"
        "<profile type='P'><tuning-vlldp><v value='3'/></tuning-vlldp>"
        "<tuning-cp><c1 value='1'/><c2 value='2'/></tuning-cp></profile></endpoint>";
    // Criteria stand in the order endpoint type, operating mode, brand, model, profile type. Both
    // endpoints match T and B, but the first holds only a Q profile, so the search goes on to the
    // second, passes over its Q and takes P. In P the vlldp block comes first in the file and
    // still second in the text.
    EXPECT_EQ(tuning(body, {"T", "", "B", "", "P"}),
              "frequency=F\r\n\r\n[tuning-cp] :\r\nc1=1\r\nc2=2\r\n\r\n[tuning-vlldp] :\r\nv=3");
    EXPECT_EQ(tuning(body, {"T", "", "B", "", "p"}), std::nullopt);
    // An empty endpoint type is no wildcard, unlike an empty operating mode, brand or model: both
    // endpoints have type T, so neither matches.
    EXPECT_EQ(tuning(body, {"", "", "B", "", "P"}), std::nullopt);
}

TEST_F(Tuning, PresetWorkedExample) {
    const std::string body =
        "<constant><low target='-6'/><r fs_48000='44100'/></constant>"
        "<endpoint type='t' operating_mode='o' brand='b' model='m'><profile type='p'>"
        "<tuning-cp><alpha value='7'/><beta preset='low'/>"
        "<gamma><g0 value='1'/><g1 preset='low'/></gamma><delta mode='x'/></tuning-cp>"
        "<tuning-vlldp/></profile></endpoint>";
    // The frequency is the value of fs_48000, here 44100, whatever its element is called. beta
    // takes -6 from low, gamma has child elements and so becomes a list of bracketed items, and
    // delta's first attribute is neither value nor preset, which leaves its value empty.
    EXPECT_EQ(tuning(body, {"t", "o", "b", "m", "p"}),
              "frequency=44100\r\n\r\n[tuning-cp] :\r\nalpha=7\r\nbeta=-6\r\n"
              "gamma=[g0:1][g1:-6]\r\ndelta=\r\n\r\n[tuning-vlldp] :");
}

TEST_F(Tuning, CriteriaMatchExactlyAndEmptyOnesMatchAnyValue) {
    const std::string body =
        kFrequency +
        endpoint("type='spk' operating_mode='Normal' brand='Acme' model='X1'",
                 profile("music", "first") + profile("", "empty")) +
        endpoint("type='' operating_mode='a' brand='b' model='c'", profile("music", "emptytype"));
    // Only operating mode, brand and model match any value when empty. An empty endpoint type or
    // profile type matches just an attribute that is empty too: "spk" with profile type "" selects
    // the profile marked empty and not the earlier music one, and endpoint type "" selects the
    // second endpoint. The rows with a null marker differ from a match by case, a missing letter
    // or a trailing space.
    struct {
        Criteria criteria;
        const char* marker;  // null: no text
    } cases[] = {
        {{"spk", "Normal", "Acme", "X1", "music"}, "first"},
        {{"spk", "", "", "", "music"}, "first"},
        {{"spk", "", "", "", ""}, "empty"},
        {{"", "", "", "", "music"}, "emptytype"},
        {{"Spk", "", "", "", "music"}, nullptr},
        {{"sp", "", "", "", "music"}, nullptr},
        {{"spk ", "", "", "", "music"}, nullptr},
        {{"spk", "normal", "", "", "music"}, nullptr},
        {{"spk", "", "Acm", "", "music"}, nullptr},
        {{"spk", "", "", "X1 ", "music"}, nullptr},
        {{"spk", "", "", "", "Music"}, nullptr},
        {{"spk", "", "", "", "musi"}, nullptr},
    };
    for (const auto& c : cases) {
        const auto got = tuning(body, c.criteria);
        if (c.marker) {
            EXPECT_EQ(got, markedText(c.marker)) << c.criteria.endpointType << "/" << c.marker;
        } else {
            // The marker is null in this branch and must not be streamed, so the profile type
            // names the row instead.
            EXPECT_EQ(got, std::nullopt)
                << c.criteria.endpointType << "/" << c.criteria.profileType;
        }
    }
}

TEST_F(Tuning, SearchOrder) {
    // Holds the three other endpoint attributes and leaves type to each row. They have to be
    // present even though the criteria for them are empty, as an endpoint that lacks one is passed
    // over.
    const std::string all = "operating_mode='o' brand='b' model='m'";
    struct {
        const char* name;
        std::string body;
        const char* marker;
    } cases[] = {
        {"later endpoint holds the profile",
         endpoint("type='t' " + all, profile("other", "x")) +
             endpoint("type='t' " + all, profile("p", "second")),
         "second"},
        {"first of two matching profiles",
         endpoint("type='t' " + all, profile("p", "one") + profile("p", "two")), "one"},
        {"nested endpoint is not considered",
         "<group>" + endpoint("type='t' " + all, profile("p", "nested")) + "</group>" +
             endpoint("type='t' " + all, profile("p", "direct")),
         "direct"},
        {"profile must be a direct child",
         endpoint("type='t' " + all, "<x>" + profile("p", "deep") + "</x>" + profile("p", "near")),
         "near"},
        {"endpoint lacking an attribute is passed over",
         endpoint("type='t' brand='b' model='m'", profile("p", "nomode")) +
             endpoint("type='t' " + all, profile("p", "full")),
         "full"},
        {"profile lacking its type is passed over",
         endpoint("type='t' " + all, "<profile><tuning-cp/></profile>" + profile("p", "typed")),
         "typed"},
        {"prefixed names are matched by local name",
         "<ns:endpoint type='t' " + all + ">" + profile("p", "prefixed") + "</ns:endpoint>",
         "prefixed"},
        {"first attribute of a name counts",
         endpoint("type='x' type='t' " + all, profile("p", "dup")) +
             endpoint("type='t' " + all, profile("p", "clean")),
         "clean"},
    };
    // Every row asks for endpoint type t and profile type p with the other three criteria empty,
    // so the outcome rests on the order and nesting of the elements. A wrong choice shows up as
    // another row's marker in the text.
    for (const auto& c : cases) {
        EXPECT_EQ(tuning(kFrequency + c.body, {"t", "", "", "", "p"}), markedText(c.marker))
            << c.name;
    }
}

// The rows with a NUL need the s suffix: a plain literal turned into a std::string would end at
// the first NUL, and the bytes after it would never reach the file.
TEST_F(Tuning, BlocksAndEntries) {
    using namespace std::string_literals;
    // head leaves the endpoint and the profile open and tail closes them, so the blocks of a row
    // are the whole content of one profile that the criteria select.
    const std::string head = kFrequency +
                             "<endpoint type='t' operating_mode='o' brand='b' "
                             "model='m'><profile type='p'>";
    const std::string tail = "</profile></endpoint>";
    const std::string f = "frequency=48000";
    struct {
        const char* name;
        std::string blocks;
        std::string expected;
    } cases[] = {
        {"vlldp before cp still comes second",
         "<tuning-vlldp><v value='2'/></tuning-vlldp><tuning-cp><c value='1'/></tuning-cp>",
         f + "\r\n\r\n[tuning-cp] :\r\nc=1\r\n\r\n[tuning-vlldp] :\r\nv=2"},
        {"second blocks of a name are ignored",
         "<tuning-cp><a value='1'/></tuning-cp><tuning-cp><b value='2'/></tuning-cp>"
         "<tuning-vlldp/><tuning-vlldp><c value='3'/></tuning-vlldp>",
         f + "\r\n\r\n[tuning-cp] :\r\na=1\r\n\r\n[tuning-vlldp] :"},
        {"missing tuning-cp is left out", "<tuning-vlldp><v value='2'/></tuning-vlldp>",
         f + "\r\n\r\n[tuning-vlldp] :\r\nv=2"},
        {"missing tuning-vlldp is left out", "<tuning-cp><c value='1'/></tuning-cp>",
         f + "\r\n\r\n[tuning-cp] :\r\nc=1"},
        {"no blocks at all", "<other/>", f},
        {"only the first attribute counts",
         "<tuning-cp><a value='1' preset='absent'/><b mode='x' value='2'/>"
         "<c preset='low' value='3'/><d/></tuning-cp><tuning-vlldp/>",
         f + "\r\n\r\n[tuning-cp] :\r\na=1\r\nb=\r\nc=-6\r\nd=\r\n\r\n[tuning-vlldp] :"},
        {"composite entries",
         "<tuning-cp><e value='ignored'><s0 mode='x'/><s1/><s2 preset='low'><deep value='9'/>"
         "</s2></e></tuning-cp><tuning-vlldp/>",
         f + "\r\n\r\n[tuning-cp] :\r\ne=[s0:][s1:][s2:-6]\r\n\r\n[tuning-vlldp] :"},
        {"preset frequency resolves the frequency constant",
         "<tuning-cp><f preset='frequency'/></tuning-cp><tuning-vlldp/>",
         f + "\r\n\r\n[tuning-cp] :\r\nf=48000\r\n\r\n[tuning-vlldp] :"},
        {"texts are written as they stand",
         "<tuning-cp><e value='a=b&amp;c'/></tuning-cp><tuning-vlldp><p:x value=' s '/>"
         "</tuning-vlldp>",
         f + "\r\n\r\n[tuning-cp] :\r\ne=a=b&amp;c\r\n\r\n[tuning-vlldp] :\r\nx= s "},
        {"element names are local names, attribute names as written",
         "<tuning-cp><a:b:c value='1'/><g><p:s value='2'/><q:t a:value='3'/></g><v x:value='4'/>"
         "<w x:preset='low'/></tuning-cp><tuning-vlldp/>",
         f + "\r\n\r\n[tuning-cp] :\r\nb:c=1\r\ng=[s:2][t:]\r\nv=\r\nw=\r\n\r\n[tuning-vlldp] :"},
        {"a NUL ends a name or value, in an item only the item's text",
         "<tuning-cp><e\0f value='7\0x'/><g><g0 value='1\0z'/><g1 preset='low'/></g></tuning-cp>"
         "<tuning-vlldp/>"s,
         f + "\r\n\r\n[tuning-cp] :\r\ne=7\r\ng=[g0:1][g1:-6]\r\n\r\n[tuning-vlldp] :"},
        {"a NUL in a sub-entry's name ends the entry's value",
         "<tuning-cp><h><h\0n value='1'/><h1 value='2'/></h><i value='3'/></tuning-cp>"
         "<tuning-vlldp/>"s,
         f + "\r\n\r\n[tuning-cp] :\r\nh=[h\r\ni=3\r\n\r\n[tuning-vlldp] :"},
    };
    // For the row on first attributes: b starts with mode, so its value='2' is not read and the
    // line is "b=", while c starts with preset and gives -6. The preset='absent' of a comes second
    // and does no harm; as a first attribute it would make the whole call give null, as
    // FailuresGiveNull shows.
    for (const auto& c : cases) {
        EXPECT_EQ(tuning(head + c.blocks + tail, {"t", "", "", "", "p"}), c.expected) << c.name;
    }
}

TEST_F(Tuning, FailuresGiveNull) {
    // Opens the endpoint without closing it. Each row that uses it must bring the close tag,
    // either through ok or in its own text.
    const std::string ep = "<endpoint type='t' operating_mode='o' brand='b' model='m'>";
    const std::string ok = "<profile type='p'><tuning-cp/><tuning-vlldp/></profile></endpoint>";
    struct {
        const char* name;
        std::string body;
    } cases[] = {
        {"no endpoint", kFrequency},
        {"endpoint without profiles", kFrequency + ep + "</endpoint>"},
        {"no constant element", ep + ok},
        {"constants without a frequency", "<constant><low target='1'/></constant>" + ep + ok},
        {"preset names an absent constant",
         kFrequency + ep +
             "<profile type='p'><tuning-cp><a preset='Low'/></tuning-cp>"
             "<tuning-vlldp/></profile></endpoint>"},
        {"preset in a sub-entry names an absent constant",
         kFrequency + ep +
             "<profile type='p'><tuning-cp/><tuning-vlldp><c><s preset=' low'/>"
             "</c></tuning-vlldp></profile></endpoint>"},
    };
    // One preset that cannot be resolved takes away the whole text and not just its line,
    // whichever block it is in and also inside a composite entry. Constant names match exactly:
    // neither 'Low' nor ' low' finds low.
    for (const auto& c : cases) {
        EXPECT_EQ(tuning(c.body, {"t", "", "", "", "p"}), std::nullopt) << c.name;
    }
}

TEST_F(Tuning, NullCriteriaGiveNull) {
    // Calls ParseTuningData directly instead of going through tuning(), as the test has to pass
    // null pointers.
    Handle h(dir_.write(
        "t.xml", deviceData(kFrequency + endpoint("type='t' operating_mode='o' brand='b' model='m'",
                                                  profile("p", "x")))));
    ASSERT_TRUE(h);
    // This call has to succeed first: it shows that the file and the criteria match, so the nulls
    // below come from the null pointer alone.
    EXPECT_EQ(take(ParseTuningData(h.get(), "t", "", "", "", "p")), markedText("x"));
    EXPECT_EQ(ParseTuningData(h.get(), nullptr, "", "", "", "p"), nullptr);
    // Null is not the same as empty here: "" for the operating mode matches any value, null makes
    // the call fail.
    EXPECT_EQ(ParseTuningData(h.get(), "t", nullptr, "", "", "p"), nullptr);
    EXPECT_EQ(ParseTuningData(h.get(), "t", "", nullptr, "", "p"), nullptr);
    EXPECT_EQ(ParseTuningData(h.get(), "t", "", "", nullptr, "p"), nullptr);
    EXPECT_EQ(ParseTuningData(h.get(), "t", "", "", "", nullptr), nullptr);
}

TEST_F(Tuning, EveryTextStartsWithTheSameFrequencyLine) {
    const std::string body =
        kFrequency +
        endpoint("type='a' operating_mode='o' brand='b' model='m'", profile("p", "1")) +
        endpoint("type='b' operating_mode='o' brand='b' model='m'", profile("q", "2"));
    // Both calls read the same body. The second has to get past endpoint a, yet its text begins
    // with the same frequency line and carries nothing from the first profile.
    EXPECT_EQ(tuning(body, {"a", "", "", "", "p"}), markedText("1"));
    EXPECT_EQ(tuning(body, {"b", "", "", "", "q"}), markedText("2"));
}

TEST_F(Tuning, LargeProfilesComeBackWhole) {
    std::string entries, expected = "frequency=48000\r\n\r\n[tuning-cp] :";
    for (int i = 0; i < 5000; ++i) {
        const std::string name = "e" + std::to_string(i);
        // Even entries carry their own number and odd ones the preset: e0=0, e1=-6, e2=2. This way
        // the long text is built from both kinds of value, and a lost or repeated entry changes
        // the result.
        entries +=
            "<" + name + (i % 2 ? " preset='low'/>" : " value='" + std::to_string(i) + "'/>");
        // The break goes before each entry, as the block's header always stands above it. The
        // first entry needs no special case.
        expected += "\r\n" + name + "=" + (i % 2 ? "-6" : std::to_string(i));
    }
    expected += "\r\n\r\n[tuning-vlldp] :";
    const std::string body =
        kFrequency + endpoint("type='t' operating_mode='o' brand='b' model='m'",
                              "<profile type='p'><tuning-cp>" + entries +
                                  "</tuning-cp><tuning-vlldp/></profile>");
    EXPECT_EQ(tuning(body, {"t", "", "", "", "p"}), expected);
}

}  // namespace
