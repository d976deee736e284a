// The sonalith tool's results: settings and tuning byte for byte as the
// library returns them, the info summary, and why no tuning text came back.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "InterfaceSupport.h"
#include "ToolRunner.h"

namespace {

using testing_files::ScratchDir;
using testing_host::deviceData;
using testing_host::Handle;
using testing_host::take;
using testing_tool::runTool;
using testing_tool::ToolRun;

// One selection as both sides see it. An empty string leaves that criterion open: libraryTuning
// passes it on as "", while tuningArguments omits the option for operating mode, brand and model.
// Endpoint type and profile are always sent.
struct Query {
    std::string endpointType, operatingMode, brand, model, profileType;
};

// The reference answer for a query, read through its own handle. It is std::nullopt when the
// library gives no text, so callers must check it before dereferencing. EXPECT is used because
// gtest's ASSERT macros only work in functions returning void.
std::optional<std::string> libraryTuning(const std::string& path, const Query& q) {
    Handle handle(path);
    EXPECT_TRUE(handle) << path;
    return take(ParseTuningData(handle.get(), q.endpointType.c_str(), q.operatingMode.c_str(),
                                q.brand.c_str(), q.model.c_str(), q.profileType.c_str()));
}

// Builds the command line that should match libraryTuning for the same query; an empty file
// selects --example. Options are spelled both ways on purpose, so both forms are exercised:
// {"speaker", "stereo", "B", "M1", "music"} gives --endpoint-type speaker --profile music
// --operating-mode stereo --brand=B --model=M1.
std::vector<std::string> tuningArguments(const std::string& file, const Query& q) {
    std::vector<std::string> arguments{"tuning", file.empty() ? "--example" : file};
    arguments.insert(arguments.end(),
                     {"--endpoint-type", q.endpointType, "--profile", q.profileType});
    // Leaving the option out has to mean the same as the empty string the library receives, so
    // each open criterion in a query also tests that equivalence.
    if (!q.operatingMode.empty())
        arguments.insert(arguments.end(), {"--operating-mode", q.operatingMode});
    if (!q.brand.empty())
        arguments.push_back("--brand=" + q.brand);
    if (!q.model.empty())
        arguments.push_back("--model=" + q.model);
    return arguments;
}

TEST(ToolOutput, SettingsAreTheLibrarysBytes) {
    ScratchDir dir;
    // Values that careless output would alter: an entry without a value, spaces and an equals sign
    // inside a value, UTF-8 bytes, and 3000 characters in one value.
    const std::string path =
        dir.write("settings.xml", deviceData("<setting><a value='1'/><b/><c value=' x = y '/>"
                                             "<d value='\xC3\xA9t\xC3\xA9'/><e value='" +
                                             std::string(3000, 'v') + "'/></setting>"));
    Handle handle(path);
    const auto expected = take(ParseSettings(handle.get()));
    // Stops the test here, since dereferencing an empty optional below would be undefined
    // behaviour.
    ASSERT_TRUE(expected);
    const ToolRun run = runTool(dir, {"settings", path});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, *expected);
    EXPECT_EQ(run.err, "");
}

// Having no settings counts as success with empty output, unlike a tuning query without a result,
// which exits with 1.
TEST(ToolOutput, EmptySettingsGiveNoBytes) {
    ScratchDir dir;
    const ToolRun run = runTool(dir, {"settings", dir.write("empty.xml", deviceData(""))});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "");
}

TEST(ToolOutput, BuiltInExampleIsExamplesTuningXml) {
    ScratchDir dir;
    Handle handle(SONALITH_EXAMPLE);
    const auto settings = take(ParseSettings(handle.get()));
    ASSERT_TRUE(settings);
    // sonalith example writes the file out, byte for byte.
    const ToolRun example = runTool(dir, {"example"});
    EXPECT_EQ(example.status, 0);
    EXPECT_EQ(example.out, testing_tool::readBytes(SONALITH_EXAMPLE));
    ToolRun run = runTool(dir, {"settings", "--example"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, *settings);

    // Each query has to find tuning text. Between them they leave all optional criteria open, set
    // them all, and set only the operating mode or only the model.
    const Query queries[] = {{"speaker", "", "", "", "music"},
                             {"speaker", "stereo", "Tarnwick", "TW-410", "movie"},
                             {"speaker", "surround", "", "", "movie"},
                             {"speaker", "", "", "", "night"},
                             {"headphone", "", "", "TW-H2", "music"}};
    for (const Query& q : queries) {
        SCOPED_TRACE(q.endpointType + "/" + q.operatingMode + "/" + q.profileType);
        const auto expected = libraryTuning(SONALITH_EXAMPLE, q);
        ASSERT_TRUE(expected);
        // The same expected text is compared twice, first with the built-in copy and then with the
        // file given by path, so the two cannot drift apart unnoticed.
        run = runTool(dir, tuningArguments("", q));
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, *expected);
        run = runTool(dir, tuningArguments(SONALITH_EXAMPLE, q));
        EXPECT_EQ(run.out, *expected);
    }
}

#if !defined(_WIN32)
TEST(ToolOutput, TemporaryCopyOfTheExampleIsRemoved) {
    ScratchDir dir;
    const std::string temporary = dir.file("tmp");
    // The directory must exist before the runs: is_empty throws for a missing path. Being separate
    // from the scratch directory, it holds nothing but what the tool leaves there.
    std::filesystem::create_directory(temporary);
    for (const std::vector<std::string>& arguments : std::vector<std::vector<std::string>>{
             {"settings"}, {"info"}, {"tuning", "--endpoint-type=speaker", "--profile=x"}}) {
        // The exit status is deliberately not checked. No command names a file, and the directory
        // must be empty afterwards whether or not the run found anything.
        runTool(dir, arguments, "TMPDIR=" + testing_tool::quote(temporary));
        EXPECT_TRUE(std::filesystem::is_empty(temporary)) << arguments[0];
    }
}
#endif

// Only the M1 endpoint carries all four attributes; M2 lacks operating_mode and M3 lacks brand.
// The rate entry supplies the frequency and low is the one constant a preset can name, so "nope"
// and "gone" stay unresolved. Several expected messages below list these names, so changing the
// fixture means changing them too.
const std::string kSelection = deviceData(
    "<constant><rate fs_48000='44100'/><low target='-6'/></constant>"
    "<endpoint type='speaker' operating_mode='stereo' brand='B' model='M1'>"
    "<profile type='music'><tuning-cp><a preset='low'/></tuning-cp></profile>"
    "<profile type='broken'><tuning-cp><a value='1'/><c><x value='1'/><y preset='nope'/></c>"
    "</tuning-cp></profile>"
    "<profile type='late'><tuning-cp/><tuning-vlldp><v preset='gone'/></tuning-vlldp></profile>"
    "</endpoint>"
    "<endpoint type='speaker' brand='B' model='M2'><profile type='movie'/></endpoint>"
    "<endpoint type='headphone' operating_mode='stereo' model='M3'><profile type='music'/>"
    "</endpoint>");

// The why text leaves out the file path and the newline, which the test adds around it.
struct NoTextCase {
    const char* name;
    std::string document;
    Query query;
    std::string why;
};

TEST(ToolOutput, NoTuningTextGives1AndSaysWhy) {
    // The cases follow the selection: type, operating mode, brand, model, profile, then presets
    // and frequency. An open criterion still requires the attribute to be present. That is why the
    // model case lists only "M1": M2 is also a speaker of brand B, but has no operating_mode. In
    // the last case the attributes are present but empty, so the endpoint matches and only the
    // frequency is missing.
    const NoTextCase cases[] = {
        {"no endpoints",
         deviceData(""),
         {"speaker", "", "", "", "music"},
         "no endpoint in the file"},
        {"type",
         kSelection,
         {"tv", "", "", "", "music"},
         "no endpoint has type \"tv\"; the endpoints have \"speaker\" and \"headphone\""},
        {"operating mode",
         kSelection,
         {"speaker", "surround", "", "", "music"},
         "no endpoint with type \"speaker\" has operating_mode \"surround\"; they have \"stereo\""},
        {"brand",
         kSelection,
         {"speaker", "stereo", "X", "", "music"},
         "no endpoint with type \"speaker\", operating_mode \"stereo\" has brand \"X\"; they have "
         "\"B\""},
        {"model",
         kSelection,
         {"speaker", "", "B", "M9", "music"},
         "no endpoint with type \"speaker\", brand \"B\" has model \"M9\"; they have \"M1\""},
        {"attribute an open criterion needs",
         kSelection,
         {"headphone", "", "", "", "music"},
         "no endpoint with type \"headphone\" has the attribute brand"},
        {"profile",
         kSelection,
         {"speaker", "stereo", "", "", "movie"},
         "no endpoint with type \"speaker\", operating_mode \"stereo\" has a profile of type "
         "\"movie\"; they have \"music\", \"broken\" and \"late\""},
        {"profile in another case",
         kSelection,
         {"speaker", "stereo", "", "", "Music"},
         "no endpoint with type \"speaker\", operating_mode \"stereo\" has a profile of type "
         "\"Music\"; did you mean \"music\"?"},
        {"preset of a sub-entry",
         kSelection,
         {"speaker", "", "", "", "broken"},
         "profile \"broken\" found, but preset \"nope\" of tuning-cp entry \"c/y\" names no "
         "constant"},
        {"preset in tuning-vlldp",
         kSelection,
         {"speaker", "", "", "", "late"},
         "profile \"late\" found, but preset \"gone\" of tuning-vlldp entry \"v\" names no "
         "constant"},
        {"frequency",
         deviceData("<constant><low target='-6'/></constant>"
                    "<endpoint type='s' operating_mode='' brand='' model=''>"
                    "<profile type='p'/></endpoint>"),
         {"s", "", "", "", "p"},
         "profile \"p\" found, but no constant gives \"frequency\" (a child of constant with "
         "fs_48000 and neither target nor gain)"},
    };
    ScratchDir dir;
    for (const NoTextCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.write("tuning.xml", c.document);
        // Confirms that the library gives nothing either, so the tool's status 1 reflects the data
        // and not a failure of its own.
        EXPECT_EQ(libraryTuning(path, c.query), std::nullopt);
        const ToolRun run = runTool(dir, tuningArguments(path, c.query));
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, path + ": " + c.why + "\n");
    }
}

// The counterpart to the failing cases: the same fixture does yield text when every criterion is
// given and the preset, "low", names a constant.
TEST(ToolOutput, TuningOfTheSelectionFixtureIsTheLibrarysBytes) {
    ScratchDir dir;
    const std::string path = dir.write("tuning.xml", kSelection);
    const Query q{"speaker", "stereo", "B", "M1", "music"};
    const auto expected = libraryTuning(path, q);
    ASSERT_TRUE(expected);
    const ToolRun run = runTool(dir, tuningArguments(path, q));
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, *expected);
}

TEST(ToolOutput, InfoSummarisesTheFile) {
    ScratchDir dir;
    // The second f entry wins, giving frequency 2, and only g and h count as constants. Brand and
    // model agree with the first endpoint, so model is (none) although the second has x.
    const std::string path = dir.write(
        "info.xml",
        deviceData("<xml_version value='3.0'/>"
                   "<endpoint type='spk' brand='\xC3\x84'><profile type='a'/><profile/></endpoint>"
                   "<endpoint type='' operating_mode='m' brand='b' model='x'/>"
                   "<setting><a value='1'/><b/></setting>"
                   "<constant><f fs_48000='1'/><f fs_48000='2'/><g gain='1'/><h/></constant>"));
    const ToolRun run = runTool(dir, {"info", path});
    EXPECT_EQ(run.status, 0) << run.err;
    // In the table a missing attribute prints as - and an empty one as "". A profile without a
    // type and an endpoint without profiles also print -. Columns are padded by character, not
    // byte: the two-byte \xC3\x84 is followed by six spaces, just like b.
    EXPECT_EQ(run.out,
              "format version  3.0\n"
              "brand           \xC3\x84\n"
              "model           (none)\n"
              "frequency       2\n"
              "constants       2\n"
              "settings        2\n"
              "endpoints       2\n"
              "\n"
              "#  type  operating_mode  brand  model  profiles\n"
              "1  spk   -               \xC3\x84      -      a, -\n"
              "2  \"\"    m               b      x      -\n");
}

// With nothing under the root element, absent values read (none), counts are 0, and the blank line
// and endpoint table are left out altogether.
TEST(ToolOutput, InfoOfAnEmptyTuningFile) {
    ScratchDir dir;
    const ToolRun run = runTool(dir, {"info", dir.write("empty.xml", "<device_data/>")});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out,
              "format version  (none)\n"
              "brand           (none)\n"
              "model           (none)\n"
              "frequency       (none)\n"
              "constants       0\n"
              "settings        0\n"
              "endpoints       0\n");
}

}  // namespace
