// What the tool works out that a host receives, held to what the library's
// exports return, and diff on pairs of files.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "InterfaceSupport.h"
#include "Parser.h"
#include "XmlElement.h"
#include "host/HostDiff.h"
#include "host/HostView.h"
#include "output/DiffReport.h"

namespace {

using namespace std::string_literals;
using Sonalith::Tool::compareFiles;
using Sonalith::Tool::Difference;
using Sonalith::Tool::HostProfile;
using Sonalith::Tool::HostView;
using testing_host::deviceData;
using testing_host::Handle;
using testing_host::take;

// Works out from parsed documents what a host would receive, holds it to the library's results,
// and checks the report on pairs of files. hostDocuments supplies the first three tests: views are
// joined into texts by settingsText and tuningText and compared with the exports, shadowed
// profiles are checked, and the profile index is compared with the direct search. The remaining
// tests derive files from kOld with replaced() and compare what compareFiles reports. Where the
// exports take part, the tree is parsed from the same string that was written to disk, so both
// sides read the same bytes.
Vesk::XmlElement::Ptr treeOf(const std::string& document) {
    Vesk::Parser parser(document.data(), document.size());
    return Vesk::XmlElement::read(parser);
}

// Binary mode keeps NUL bytes and line ends as they are on disk, where text mode could translate
// them on some platforms. A file that does not open gives an empty string.
std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Documents with the corners of what a host receives: NUL bytes in names and
// values, sub-entries, presets, blocks left out, and shadowed profiles.
std::vector<std::string> hostDocuments() {
    // The order of the fixed documents matters, since ShadowedProfilesAreNotSelectable takes the
    // third by index. The second is a literal with the s suffix because its NUL bytes are content;
    // as a plain char pointer it would end at the first of them.
    std::vector<std::string> documents = {
        fileBytes(SONALITH_EXAMPLE),
        deviceData("<xml_version value='1\0x'/><constant><f fs_48000='4\0' /><k target='a\0b'/>"
                   "</constant><setting><n\0m value='v\0w'/><e/></setting>"
                   "<endpoint type='t' operating_mode='o\0p' brand='' model='m'>"
                   "<profile type='p'><tuning-cp><a preset='k'/><c><x\0y value='1'/><z value='2'/>"
                   "</c><d><g0 value='1\0'/><g1 preset='k'/></d><w level='3'/><v/></tuning-cp>"
                   "</profile></endpoint>"s),
        deviceData("<constant><f fs_48000='48000'/><low target='-6'/></constant>"
                   "<endpoint type='t' operating_mode='o' brand='b' model='m'>"
                   "<profile type='p'><tuning-vlldp><v value='1'/></tuning-vlldp></profile>"
                   "<profile type='p'><tuning-cp/></profile><profile type='q'>"
                   "<tuning-cp><a preset='gone'/></tuning-cp></profile></endpoint>"
                   "<endpoint type='t' operating_mode='' brand='b' model='m'>"
                   "<profile type='p'/><profile type='r'><tuning-cp><x value='1'/></tuning-cp>"
                   "<tuning-cp><y value='2'/></tuning-cp></profile></endpoint>"
                   "<endpoint type='t' operating_mode='z' brand='b' model='m'><profile type='r'/>"
                   "</endpoint>"),
        deviceData("<endpoint type='t' operating_mode='o' brand='b' model='m'><profile type='p'/>"
                   "</endpoint>"),
        "<other><setting><a value='1'/></setting></other>",
    };
    // Appended after the fixed documents because a directory is listed in no specified order; put
    // in front, the corpus would shift the index that another test relies on.
    for (const auto& entry : std::filesystem::directory_iterator(SONALITH_FUZZ_CORPUS))
        documents.push_back(fileBytes(entry.path().string()));
    return documents;
}

// The texts ParseSettings and ParseTuningData return for these entries.
std::string settingsText(const std::vector<Sonalith::Tool::HostEntry>& entries) {
    // The separator goes before each entry but the first, told by the text still being empty, so
    // two entries give volume=20, CR LF, mode=auto with nothing at the end. No entries give an
    // empty string.
    std::string text;
    for (const auto& entry : entries)
        text += (text.empty() ? "" : "\r\n") + entry.name + "=" + entry.value;
    return text;
}

// The frequency line stands first, even when no block follows. Each block comes after a blank
// line, so a block a with the entry x=1 gives frequency=48000, an empty line, [a] : and x=1. A
// block without entries still shows its heading.
std::string tuningText(const std::string& frequency,
                       const std::vector<Sonalith::Tool::HostBlock>& blocks) {
    std::string text = "frequency=" + frequency;
    for (const auto& block : blocks) {
        text += "\r\n\r\n[" + block.name + "] :";
        for (const auto& entry : block.entries)
            text += "\r\n" + entry.name + "=" + entry.value;
    }
    return text;
}

// The host view's entries joined are the exports' texts, and its header
// values what the header queries write.
TEST(ToolHostView, EveryTextIsTheLibrarys) {
    testing_files::ScratchDir dir;
    std::size_t profiles = 0;
    for (const std::string& document : hostDocuments()) {
        SCOPED_TRACE(document.substr(0, 200));
        const std::string path = dir.write("host.xml", document);
        const Handle handle(path);
        if (!handle)
            continue;  // the corpus holds documents that do not open
        const auto root = treeOf(document);
        const HostView view = Sonalith::Tool::viewAsHost(*root);
        const auto settings = take(ParseSettings(handle.get()));
        EXPECT_EQ(settings.has_value(), view.settings.has_value());
        if (settings && view.settings) {
            EXPECT_EQ(*settings, settingsText(*view.settings));
        }

        // Buffers large enough for any value of these documents.
        std::vector<char> version(1 << 16), brand(1 << 16), model(1 << 16);
        // Each buffer starts with a marker so that a query that writes nothing can be told from
        // one that writes an empty string. The view expresses the former as an empty optional,
        // which value_or turns into the same marker.
        for (std::vector<char>* buffer : {&version, &brand, &model})
            std::snprintf(buffer->data(), buffer->size(), "untouched");
        const auto size = static_cast<std::int32_t>(version.size());
        GetFormatVersion(path.c_str(), version.data(), size);
        GetBrandAndModel(path.c_str(), brand.data(), size, model.data(), size);
        // A string built from data() stops at the first NUL, which is how a host reads the buffer,
        // so a header value with a NUL inside must already be cut in the view.
        EXPECT_EQ(std::string(version.data()), view.formatVersion.value_or("untouched"));
        EXPECT_EQ(std::string(brand.data()), view.brand.value_or("untouched"));
        EXPECT_EQ(std::string(model.data()), view.model.value_or("untouched"));

        for (const HostProfile& profile : view.profiles) {
            const auto& q = profile.criteria;
            const auto text =
                take(ParseTuningData(handle.get(), q.endpointType.c_str(), q.operatingMode.c_str(),
                                     q.brand.c_str(), q.model.c_str(), q.profileType.c_str()));
            // ASSERT, not EXPECT, since the blocks are read next and must be there whenever the
            // library gave a text. The reason is printed to show why the view expected null.
            ASSERT_EQ(text.has_value(), profile.blocks.has_value()) << profile.whyNull;
            if (text) {
                // A text opens with the frequency, so a view that holds blocks for a profile must
                // hold a frequency as well; reading it here depends on that.
                EXPECT_EQ(*text, tuningText(*view.frequency, *profile.blocks));
            } else {
                EXPECT_FALSE(profile.whyNull.empty());
            }
            ++profiles;
        }
        // A profile not in the view is selected by no criteria of its own.
        for (const auto& choice : Sonalith::Tool::profileChoices(*root)) {
            if (choice.criteria && !choice.selectable()) {
                EXPECT_NE(choice.selected->profile, choice.candidate.profile);
            }
        }
    }
    // Fails if the documents stopped opening or gave hardly any profiles, when the loops above
    // would pass with next to nothing checked.
    EXPECT_GT(profiles, 10u);
}

TEST(ToolHostView, ShadowedProfilesAreNotSelectable) {
    // q belongs in the expected list though its preset names no constant: the view keeps a profile
    // that a call selects even when the text for it is null.
    const auto root = treeOf(hostDocuments()[2]);
    std::vector<std::string> selectable;
    // The loop keeps the temporary view alive because profiles is a data member of it. Reached
    // through a function that returns a reference, the view would be gone before the first pass in
    // standards before C++23.
    for (const HostProfile& profile : Sonalith::Tool::viewAsHost(*root).profiles)
        selectable.push_back(Sonalith::Tool::profileLabel(profile.criteria));
    // The second p of the first endpoint is shadowed by the first; the p of the
    // second endpoint by the first endpoint's, the empty operating_mode that a
    // host must pass for it matching any. The last r is selected by "z", which
    // the empty operating_mode of the second endpoint does not equal.
    EXPECT_EQ(selectable,
              (std::vector<std::string>{"t/o/b/m/p", "t/o/b/m/q", "t/\"\"/b/m/r", "t/z/b/m/r"}));
}

// The index answers every query as the library's search does: queries made of
// the values each document holds (cut at a NUL, as a host's criterion is),
// every choice of them left empty, and values no endpoint holds.
TEST(ToolHostView, TheProfileIndexSelectsAsTheLibrary) {
    std::vector<std::string> documents = hostDocuments();
    // An endpoint without brand (never selected, even with an empty brand)
    // before one that has it; a type that only a later endpoint's profile has.
    documents.push_back(
        deviceData("<endpoint type='t' operating_mode='o' model='m'><profile type='p'/></endpoint>"
                   "<endpoint type='t' operating_mode='o' brand='b' model='m'>"
                   "<profile type='q'/></endpoint>"
                   "<endpoint type='t' operating_mode='O' brand='b' model='m'>"
                   "<profile type='p'/></endpoint>"));
    std::size_t selected = 0;
    for (const std::string& document : documents) {
        Vesk::XmlElement::Ptr root;
        // Corpus documents that do not parse throw here; they have no tree to search, so they are
        // left out.
        try {
            root = treeOf(document);
        } catch (const std::exception&) {
            continue;
        }
        std::vector<std::array<std::string, 5>> values;
        for (const Vesk::XmlElement& endpoint : root->children()) {
            for (const Vesk::XmlElement& profile : endpoint.children()) {
                // x stays where an attribute is missing, so the query still carries a value. An
                // endpoint without brand gives t/o/x/m/p, and mask 2 then empties the x, which
                // makes the query with an empty brand that must still not select it.
                std::array<std::string, 5> criteria{"x", "x", "x", "x", "x"};
                const char* names[] = {"type", "operating_mode", "brand", "model"};
                for (std::size_t i = 0; i < 4; ++i) {
                    if (const Vesk::XmlAttribute* a = endpoint.findAttribute(names[i]))
                        criteria[i] = std::string(a->value().substr(0, a->value().find('\0')));
                }
                if (const Vesk::XmlAttribute* type = profile.findAttribute("type"))
                    criteria[4] = std::string(type->value().substr(0, type->value().find('\0')));
                values.push_back(criteria);
            }
        }
        const Sonalith::ProfileIndex index(*root);
        for (const auto& criteria : values) {
            // Bits 0, 1 and 2 empty the operating mode, the brand and the model. Mask 6 turns
            // t/o/b/m/p into t/o/""/""/p; the two types are kept in all eight queries.
            for (std::size_t mask = 0; mask < 8; ++mask) {
                Sonalith::TuningCriteria q{criteria[0], criteria[1], criteria[2], criteria[3],
                                           criteria[4]};
                if (mask & 1)
                    q.operatingMode.clear();
                if (mask & 2)
                    q.brand.clear();
                if (mask & 4)
                    q.model.clear();
                const auto expected = Sonalith::selectProfile(*root, q);
                const auto got = index.select(q);
                ASSERT_EQ(got.has_value(), expected.has_value()) << document << " mask " << mask;
                if (got) {
                    // Finding some profile is not enough: several endpoints can fit a query with
                    // empty criteria, and both searches have to settle on the same one.
                    EXPECT_EQ(got->endpoint, expected->endpoint) << document << " mask " << mask;
                    EXPECT_EQ(got->profile, expected->profile) << document << " mask " << mask;
                    ++selected;
                }
            }
        }
    }
    EXPECT_GT(selected, 100u);  // the queries find profiles, not only nothing
}

// The counts in the expected lines come from here. There are four profiles, so losing the
// frequency makes four null. lift is named by eq/g of music and by dialog of movie, so a change to
// it is 2 entries in 2 profiles, while low serves bass alone. hp and sub are each the one endpoint
// of their type, so they may trade places behind spk without a difference.
const std::string kOld = deviceData(
    "<xml_version value='2.1'/>"
    "<constant><rate fs_48000='48000'/><low target='-6'/><lift gain='3'/></constant>"
    "<setting><volume value='20'/><mode value='auto'/></setting>"
    "<endpoint type='spk' operating_mode='st' brand='B' model='M'>"
    "<profile type='music'><tuning-cp><bass preset='low'/><eq><f value='80'/><g preset='lift'/>"
    "</eq></tuning-cp><tuning-vlldp><v value='wide'/></tuning-vlldp></profile>"
    "<profile type='movie'><tuning-cp><dialog preset='lift'/></tuning-cp></profile>"
    "</endpoint>"
    "<endpoint type='hp' operating_mode='st' brand='B' model='H'>"
    "<profile type='music'><tuning-cp><x value='1'/></tuning-cp></profile></endpoint>"
    "<endpoint type='sub' operating_mode='st' brand='B' model='S'>"
    "<profile type='music'><tuning-cp><lfe value='on'/></tuning-cp></profile></endpoint>");

// Must match the hp endpoint inside kOld byte for byte, since replaced() looks it up there to cut
// it out; a change to one needs the same change to the other.
const char kHp[] =
    "<endpoint type='hp' operating_mode='st' brand='B' model='H'>"
    "<profile type='music'><tuning-cp><x value='1'/></tuning-cp></profile></endpoint>";

// An empty lines means that a host sees no difference; otherwise the report must give these lines
// in this order.
struct DiffCase {
    const char* name;
    std::string newFile;
    std::vector<std::string> lines;
};

// Changes the first occurrence alone. A missing from is recorded as a failure and the text comes
// back unchanged, since ASSERT cannot be used in a function that returns a value. Without the
// check, a case could quietly compare kOld with itself.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

TEST(ToolDiff, ReportsWhatTheHostWouldSeeDifferently) {
    // Order is judged among the entries both files hold: tone put between volume and mode leaves
    // those two in order and gives one added line, while swapping them gives the order line as
    // well. A second hp endpoint in front shadows the old one, so the same call goes from 1 to 2
    // and no profile counts as added. A changed constant is one line with its counts, but a preset
    // pointed elsewhere is reported at its entry: bass goes from -6 to 3.
    const DiffCase cases[] = {
        {"identical", kOld, {}},
        {"reformatted, renamed, reordered, but equal",
         "<?xml version=\"1.0\"?>\n<!-- revision 2 -->\n<device_data>\n"
         "  <xml_version value=\"2.1\" />\n"
         "  <constant>\n    <sample fs_48000=\"48000\"/>\n    <bass_cut target=\"-6\"/>\n"
         "    <boost gain=\"3\"/>\n  </constant>\n"
         "  <setting>\n    <volume value=\"20\"/>\n    <mode value=\"auto\"/>\n  </setting>\n"
         "  <endpoint model=\"M\" brand=\"B\" operating_mode=\"st\" type=\"spk\">\n"
         "    <profile type=\"movie\"><tuning-cp><dialog preset=\"boost\"/></tuning-cp></profile>\n"
         "    <profile type=\"music\">\n      <tuning-vlldp><v value=\"wide\"/></tuning-vlldp>\n"
         "      <tuning-cp>\n        <bass preset=\"bass_cut\"/>\n"
         "        <eq><f value=\"80\"/><g preset=\"boost\"/></eq>\n      </tuning-cp>\n"
         "    </profile>\n  </endpoint>\n"
         "  <endpoint type='sub' operating_mode='st' brand='B' model='S'>\n"
         "    <profile type='music'><tuning-cp><lfe value=\"on\"/></tuning-cp></profile>\n"
         "  </endpoint>\n"
         "  <endpoint type='hp' operating_mode='st' brand='B' model='H'>\n"
         "    <profile type='music'><tuning-cp><x value='1'/></tuning-cp></profile>\n"
         "  </endpoint>\n"
         "</device_data>\n",
         {}},
        {"endpoints moved after the first",
         replaced(replaced(kOld, kHp, ""), "</device_data>", kHp + "</device_data>"s),
         {}},
        {"a new first endpoint",
         replaced(replaced(kOld, kHp, ""), "<endpoint type='spk'", kHp + "<endpoint type='spk'"s),
         {"~ model: \"M\" -> \"H\""}},
        {"changed setting",
         replaced(kOld, "<volume value='20'/>", "<volume value='25'/>"),
         {"~ setting volume: \"20\" -> \"25\""}},
        {"settings reordered",
         replaced(kOld, "<volume value='20'/><mode value='auto'/>",
                  "<mode value='auto'/><volume value='20'/>"),
         {"~ settings: the entries both files hold come in another order"}},
        {"settings reordered and one changed",
         replaced(kOld, "<volume value='20'/><mode value='auto'/>",
                  "<mode value='manual'/><volume value='20'/>"),
         {"~ setting mode: \"auto\" -> \"manual\"",
          "~ settings: the entries both files hold come in another order"}},
        {"settings reordered and one added",
         replaced(kOld, "<volume value='20'/><mode value='auto'/>",
                  "<mode value='auto'/><tone value='1'/><volume value='20'/>"),
         {"+ setting tone: \"1\"",
          "~ settings: the entries both files hold come in another order"}},
        {"a block reordered, an entry added",
         replaced(
             kOld, "<bass preset='low'/><eq><f value='80'/><g preset='lift'/></eq>",
             "<eq><f value='80'/><g preset='lift'/></eq><bass preset='low'/><gone value='1'/>"),
         {"+ profile spk/st/B/M/music tuning-cp gone: \"1\"",
          "~ profile spk/st/B/M/music tuning-cp: the entries both files hold come in another "
          "order"}},
        {"a setting added in the middle keeps the order",
         replaced(kOld, "<volume value='20'/><mode value='auto'/>",
                  "<volume value='20'/><tone value='1'/><mode value='auto'/>"),
         {"+ setting tone: \"1\""}},
        {"changed preset through a constant",
         replaced(kOld, "<lift gain='3'/>", "<lift gain='4'/>"),
         {"~ constant lift: \"3\" -> \"4\": 2 entries in 2 profiles"}},
        {"a preset pointed at another constant",
         replaced(kOld, "<bass preset='low'/>", "<bass preset='lift'/>"),
         {"~ profile spk/st/B/M/music tuning-cp bass: \"-6\" -> \"3\""}},
        {"profile added",
         replaced(kOld, "</endpoint><endpoint type='hp'",
                  "<profile type='night'><tuning-cp/></profile></endpoint><endpoint type='hp'"),
         {"+ profile spk/st/B/M/night: was null: no endpoint and profile fit these criteria"}},
        {"profile now null",
         replaced(kOld, "<dialog preset='lift'/>", "<dialog preset='lifted'/>"),
         {"- profile spk/st/B/M/movie: now null: preset \"lifted\" of tuning-cp entry \"dialog\" "
          "names no constant"}},
        {"profile shadowed by an earlier one",
         replaced(kOld, "<endpoint type='hp'",
                  "<endpoint type='hp' operating_mode='st' brand='B' model='H'><profile "
                  "type='music'><tuning-cp><x value='2'/></tuning-cp></profile></endpoint>"
                  "<endpoint type='hp'"),
         {"~ profile hp/st/B/H/music tuning-cp x: \"1\" -> \"2\""}},
        {"frequency, header and a block",
         replaced(replaced(replaced(kOld, "fs_48000='48000'", "fs_48000='44100'"),
                           "<xml_version value='2.1'/>", ""),
                  "<tuning-vlldp><v value='wide'/></tuning-vlldp>", ""),
         {"- format version: \"2.1\"", "~ frequency: \"48000\" -> \"44100\"",
          "- profile spk/st/B/M/music tuning-vlldp: block removed"}},
        {"no frequency makes every profile null",
         replaced(kOld, "<rate fs_48000='48000'/>", ""),
         {"- constant frequency: 4 profiles now null"}},
        {"a constant renamed, the presets that name it not",
         replaced(kOld, "<lift gain='3'/>", "<boost gain='3'/>"),
         {"- constant lift: 2 profiles now null"}},
        {"values shown whole, with control bytes escaped",
         replaced(kOld, "<x value='1'/>", "<x value='" + std::string(120, 'y') + "\n'/>"),
         {"~ profile hp/st/B/H/music tuning-cp x: \"1\" -> \"" + std::string(120, 'y') + "\\n\""}},
    };
    const auto oldRoot = treeOf(kOld);
    for (const DiffCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto newRoot = treeOf(c.newFile);
        std::vector<std::string> lines;
        for (const Difference& difference : compareFiles(*oldRoot, *newRoot))
            lines.push_back(Sonalith::Tool::differenceLine(difference));
        EXPECT_EQ(lines, c.lines);
    }
}

// A constant that one file lacks and the other defines is the one cause of
// the calls it makes null, each listed under it.
TEST(ToolDiff, AConstantDefinedListsTheCallsItMakesGiveText) {
    // With lift called boost, the two presets that say lift name no constant and their profiles
    // give null. No preset names boost, so its absence from the new file makes no second
    // difference.
    const auto oldRoot = treeOf(replaced(kOld, "<lift gain='3'/>", "<boost gain='3'/>"));
    const auto newRoot = treeOf(kOld);
    const std::vector<Difference> differences = compareFiles(*oldRoot, *newRoot);
    ASSERT_EQ(differences.size(), 1u);
    EXPECT_EQ(Sonalith::Tool::differenceLine(differences[0]),
              "+ constant lift: 2 profiles no longer null");
    std::vector<std::string> effects;
    for (const Difference& effect : differences[0].effects)
        effects.push_back(Sonalith::Tool::differenceLine(effect));
    // Each effect keeps its own reason, with a nested entry given by its path, eq/g, and music
    // comes before movie as in the file.
    EXPECT_EQ(effects, (std::vector<std::string>{
                           "+ profile spk/st/B/M/music: was null: preset \"lift\" of tuning-cp "
                           "entry \"eq/g\" names no constant",
                           "+ profile spk/st/B/M/movie: was null: preset \"lift\" of tuning-cp "
                           "entry \"dialog\" names no constant"}));
}

TEST(ToolDiff, AProfileAddedThatGivesNullIsNoDifference) {
    // A host gets null from a missing profile and from one that gives null.
    const auto oldRoot = treeOf(kOld);
    // none is not among the constants of kOld, so the night profile exists but a call for it gives
    // null, the same as in the old file, where it is absent.
    const auto newRoot = treeOf(replaced(
        kOld, "</endpoint><endpoint type='hp'",
        "<profile type='night'><tuning-cp><a preset='none'/></tuning-cp></profile></endpoint>"
        "<endpoint type='hp'"));
    EXPECT_TRUE(compareFiles(*oldRoot, *newRoot).empty());
    // The other direction checks that removing a profile is as silent as adding it when its text
    // was null to begin with.
    const auto reversed = compareFiles(*newRoot, *oldRoot);
    EXPECT_TRUE(reversed.empty());
}

}  // namespace
