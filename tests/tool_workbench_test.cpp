// lint, diff, dump and --json run as a user runs them: their lines, their exit
// statuses, and their JSON parsed back.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "InterfaceSupport.h"
#include "ToolRunner.h"

namespace {

using namespace std::string_literals;
using nlohmann::json;
using testing_files::ScratchDir;
using testing_host::deviceData;
using testing_host::Handle;
using testing_host::take;
using testing_tool::runTool;
using testing_tool::ToolRun;

const std::string kClean = deviceData(
    "<xml_version value='2.1'/>"
    "<constant><rate fs_48000='48000'/><low target='-6'/></constant>"
    "<setting><volume value='20'/></setting>"
    "<endpoint type='spk' operating_mode='st' brand='B' model='M'>"
    "<profile type='music'><tuning-cp><bass preset='low'/></tuning-cp></profile>"
    "</endpoint>");

// kClean and a profile that gives null.
const std::string kTuning =
    kClean.substr(0, kClean.find("</endpoint>")) +
    "<profile type='night'><tuning-cp><bass preset='lower'/></tuning-cp></profile>" +
    kClean.substr(kClean.find("</endpoint>"));

json parsed(const ToolRun& run) {
    EXPECT_EQ(run.out.empty() ? ' ' : run.out.back(), '\n');
    return json::parse(run.out);  // throws, failing the test, on anything but JSON
}

TEST(ToolLintCommand, LinesAndExitStatus) {
    ScratchDir dir;
    const std::string clean = dir.write("clean.xml", kClean);
    const std::string note = dir.write(
        "note.xml", deviceData("<xml_version value='1'/><constant><r fs_48000='1'/></constant>"
                               "<endpoint type='t' operating_mode='o' brand='b' model='m' "
                               "note='&amp;'/>"));
    const std::string warning =
        dir.write("warning.xml", "<device_data>\n  <xml_version/>\n</device_data>\n");
    const std::string broken = dir.write("broken.xml", "<device_data>\n  <a/ >\n</device_data>");
    const std::string missing = dir.file("missing.xml");

    ToolRun run = runTool(dir, {"lint", clean});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "");

    run = runTool(dir, {"lint"});  // the built-in example is lint-clean
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "");

    run = runTool(dir, {"lint", note});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, note +
                           ":2:134: note: \"&amp;\" in the value of \"note\" is passed on as "
                           "written, not as \"&\" [entity-reference]\n");

    run = runTool(dir, {"lint", broken});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, broken +
                           ":2:6: error: Skipping wrong character: [ >\\n</device_data>]; a \"/\" "
                           "in a start tag must be followed at once by \">\" [parse-error]\n");

    run = runTool(dir, {"lint", missing});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, missing + ": error: no such file\n");

    // Each file in turn, the worst status wins.
    run = runTool(dir, {"lint", clean, warning, note});
    EXPECT_EQ(run.status, 1);
    const std::vector<std::string> expected{warning + ":1:1: warning", warning + ":2:3: warning",
                                            note + ":2:134: note"};
    std::size_t from = 0;
    for (const std::string& start : expected) {
        const std::size_t at = run.out.find(start, from);
        EXPECT_NE(at, std::string::npos) << start << " in " << run.out;
        from = at;
    }
    EXPECT_EQ(runTool(dir, {"lint", warning, missing, clean}).status, 2);
}

TEST(ToolLintCommand, JsonCarriesTheSameFields) {
    ScratchDir dir;
    const std::string path =
        dir.write("lint.xml", "<device_data>\n<setting><a val='1'/></setting>\n</device_data>\n");
    const ToolRun text = runTool(dir, {"lint", path});
    const ToolRun run = runTool(dir, {"lint", "--json", path});
    EXPECT_EQ(run.status, text.status);
    EXPECT_EQ(run.err, "");
    const json document = parsed(run);
    ASSERT_TRUE(document["findings"].is_array());
    std::string lines;
    for (const json& f : document["findings"]) {
        lines += f["file"].get<std::string>() + ":" + std::to_string(f["line"].get<int>()) + ":" +
                 std::to_string(f["column"].get<int>()) + ": " + f["severity"].get<std::string>() +
                 ": " + f["message"].get<std::string>() + " [" + f["code"].get<std::string>() +
                 "]\n";
    }
    EXPECT_EQ(lines, text.out);
    // No xml_version, no endpoint, no frequency, and <a> without value, for
    // its "val" is not "value".
    EXPECT_EQ(document["findings"].size(), 5u);
    EXPECT_EQ(document["replaced_bytes"], 0);

    const json unreadable = parsed(runTool(dir, {"lint", "--json", dir.file("none.xml")}));
    EXPECT_EQ(unreadable["findings"][0]["line"], nullptr);
    EXPECT_EQ(unreadable["findings"][0]["code"], nullptr);
    EXPECT_EQ(unreadable["findings"][0]["message"], "no such file");
}

TEST(ToolJson, BytesThatAreNotUtf8BecomeReplacementCharacters) {
    ScratchDir dir;
    // A setting named with a byte that is no UTF-8 and a valid two-byte
    // sequence, and without value: lint names it twice in its message.
    const std::string path =
        dir.write("bytes.xml", deviceData("<setting><v\xFF\xC3\xA9/></setting>"));
    const json document = parsed(runTool(dir, {"lint", "--json", path}));
    // Three times: the name is not UTF-8 either, which a host gets.
    EXPECT_EQ(document["replaced_bytes"], 3);
    std::vector<std::string> messages;
    for (const json& finding : document["findings"])
        messages.push_back(finding["code"].get<std::string>() + ": " +
                           finding["message"].get<std::string>());
    EXPECT_NE(std::find(messages.begin(), messages.end(),
                        "setting-without-value: setting <v\xEF\xBF\xBD\xC3\xA9> has no value: the "
                        "host gets \"v\xEF\xBF\xBD\xC3\xA9=\""),
              messages.end());
    EXPECT_NE(
        std::find(messages.begin(), messages.end(),
                  "invalid-utf8: the name of setting <v\xEF\xBF\xBD\xC3\xA9> is not UTF-8 (the "
                  "byte 0xFF): the host gets the bytes as they stand; save the file as UTF-8"),
        messages.end());

    const json dump = parsed(runTool(dir, {"dump", "--json", path}));
    EXPECT_EQ(dump["settings"], "v\xEF\xBF\xBD\xC3\xA9=");
    EXPECT_EQ(dump["replaced_bytes"], 1);
}

#if !defined(_WIN32)
TEST(ToolFiles, ANameThatIsNotUtf8IsReportedAsThat) {
    ScratchDir dir;
    const std::string path = dir.write("bad\xFF.xml", kTuning);  // POSIX names are bytes
    for (const char* command : {"check", "lint", "info"}) {
        SCOPED_TRACE(command);
        const ToolRun run = runTool(dir, {command, path});
        EXPECT_EQ(run.status, 2);
        const std::string reason =
            "the name is not valid UTF-8, which the library takes file names in\n";
        EXPECT_EQ(run.out + run.err, std::string(command) == "lint" ? path + ": error: " + reason
                                                                    : path + ": " + reason);
    }
}
#endif

TEST(ToolCheckCommand, SeveralFiles) {
    ScratchDir dir;
    const std::string good = dir.write("good.xml", kTuning);
    const std::string other = dir.write("other.xml", "<other/>");
    const std::string broken = dir.write("broken.xml", "<device_data>\n<a/ >");
    const ToolRun run = runTool(dir, {"check", good, other, broken});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, good + ": ok\n");
    EXPECT_EQ(run.err,
              other + ": the root element is \"other\", not \"device_data\"\n" + broken +
                  ":2:4: Skipping wrong character: [ >]\n" + broken +
                  ":2:4: hint: a \"/\" in a start tag must be followed at once by \">\"\n");
    EXPECT_EQ(runTool(dir, {"check", good, other}).status, 1);

    const json document = parsed(runTool(dir, {"check", "--json", good, broken}));
    ASSERT_EQ(document["files"].size(), 2u);
    EXPECT_EQ(document["files"][0]["ok"], true);
    EXPECT_EQ(document["files"][1]["ok"], false);
    EXPECT_EQ(document["files"][1]["status"], 2);
    EXPECT_EQ(document["files"][1]["line"], 2);
    EXPECT_EQ(document["files"][1]["column"], 4);
    EXPECT_EQ(document["files"][1]["hint"],
              "a \"/\" in a start tag must be followed at once by \">\"");
}

TEST(ToolDiffCommand, LinesAndExitStatus) {
    ScratchDir dir;
    const std::string old = dir.write("old.xml", kTuning);
    std::string revised = kTuning;
    revised.replace(revised.find("target='-6'"), 11, "target='-4'");
    const std::string changed = dir.write("new.xml", revised);
    const std::string reformatted =
        dir.write("same.xml",
                  "<device_data>\n  <xml_version value=\"2.1\"/>\n  <setting>\n    <volume "
                  "value=\"20\"/>\n  </setting>\n  <constant><low target='-6'/><r "
                  "fs_48000='48000'/></constant>\n  <endpoint model='M' brand='B' type='spk' "
                  "operating_mode='st'><profile type='music'><!-- -->\n<tuning-cp><bass "
                  "preset='low'/></tuning-cp></profile></endpoint>\n</device_data>\n");

    ToolRun run = runTool(dir, {"diff", old, reformatted});
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_EQ(run.out, "");

    run = runTool(dir, {"diff", old, changed});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "~ profile spk/st/B/M/music tuning-cp bass: \"-6\" -> \"-4\"\n");

    const json document = parsed(runTool(dir, {"diff", "--json", old, changed}));
    ASSERT_EQ(document["differences"].size(), 1u);
    const json& d = document["differences"][0];
    EXPECT_EQ(d["change"], "changed");
    EXPECT_EQ(d["subject"], "entry");
    EXPECT_EQ(d["profile"]["profile"], "music");
    EXPECT_EQ(d["block"], "tuning-cp");
    EXPECT_EQ(d["entry"], "bass");
    EXPECT_EQ(d["old"], "-6");
    EXPECT_EQ(d["new"], "-4");

    run = runTool(dir, {"diff", old, dir.file("none.xml")});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, dir.file("none.xml") + ": no such file\n");
    const json failure = parsed(runTool(dir, {"diff", "--json", old, dir.file("none.xml")}));
    EXPECT_EQ(failure["error"]["message"], "no such file");

    run = runTool(dir, {"diff", old});
    EXPECT_EQ(run.status, 64);
    EXPECT_NE(run.err.find("diff needs two files, OLD and NEW"), std::string::npos);
}

TEST(ToolDumpCommand, TextsAreTheLibrarysBytes) {
    ScratchDir dir;
    const std::string path = dir.write("dump.xml", kTuning);
    Handle handle(path);
    const auto settings = take(ParseSettings(handle.get()));
    const auto music = take(ParseTuningData(handle.get(), "spk", "st", "B", "M", "music"));
    ASSERT_TRUE(settings && music);

    const ToolRun run = runTool(dir, {"dump", path});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "format version  2.1\nbrand           B\nmodel           M\n\nsettings\n" +
                           *settings +
                           "\n\ntuning --endpoint-type spk --operating-mode st --brand B --model M "
                           "--profile music\n" +
                           *music +
                           "\n\ntuning --endpoint-type spk --operating-mode st --brand B --model M "
                           "--profile night\n(null: preset \"lower\" of tuning-cp entry \"bass\" "
                           "names no constant)\n");

    for (const std::vector<std::string>& arguments :
         std::vector<std::vector<std::string>>{{"dump", "--json", path}, {"dump", "--json"}}) {
        const json document = parsed(runTool(dir, arguments));
        const std::string file = arguments.size() == 3 ? path : SONALITH_EXAMPLE;
        Handle library(file);
        EXPECT_EQ(document["settings"], *take(ParseSettings(library.get())));
        ASSERT_FALSE(document["profiles"].empty());
        for (const json& p : document["profiles"]) {
            const auto text = take(ParseTuningData(
                library.get(), p["endpoint_type"].get<std::string>().c_str(),
                p["operating_mode"].get<std::string>().c_str(),
                p["brand"].get<std::string>().c_str(), p["model"].get<std::string>().c_str(),
                p["profile"].get<std::string>().c_str()));
            if (text) {
                EXPECT_EQ(p["text"], *text);
                EXPECT_EQ(p["why"], nullptr);
            } else {
                EXPECT_EQ(p["text"], nullptr);
                EXPECT_TRUE(p["why"].is_string());
            }
        }
    }
}

TEST(ToolDumpCommand, CriteriaAreShellWords) {
    ScratchDir dir;
    const std::string path = dir.write(
        "quoted.xml",
        deviceData("<constant><r fs_48000='1'/></constant><endpoint type='spk' operating_mode='' "
                   "brand=\"Tarn's wick\" model='M'><profile type='music'/></endpoint>"));
    const ToolRun run = runTool(dir, {"dump", path});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("\ntuning --endpoint-type spk --operating-mode '' --brand 'Tarn'\\''s "
                           "wick' --model M --profile music\nfrequency=1\n"),
              std::string::npos)
        << run.out;
}

TEST(ToolInfoCommand, JsonHoldsWhatTheTextShows) {
    ScratchDir dir;
    const json document = parsed(runTool(dir, {"info", "--json"}));
    EXPECT_EQ(document["format_version"], "2.1");
    EXPECT_EQ(document["brand"], "Tarnwick");
    EXPECT_EQ(document["frequency"], "48000");
    EXPECT_EQ(document["constants"], 6);
    EXPECT_EQ(document["settings"], 4);
    ASSERT_EQ(document["endpoints"].size(), 3u);
    EXPECT_EQ(document["endpoints"][0]["profiles"], json({"music", "movie", "night"}));
    EXPECT_EQ(document["endpoints"][2]["model"], "TW-H2");

    const ToolRun failure = runTool(dir, {"info", "--json", dir.file("none.xml")});
    EXPECT_EQ(failure.status, 2);
    EXPECT_EQ(failure.err, "");
    EXPECT_EQ(parsed(failure)["error"]["message"], "no such file");

    const ToolRun usage = runTool(dir, {"settings", "--json"});
    EXPECT_EQ(usage.status, 64);
}

// --json before the command is --json after it, for every command that takes it.
TEST(ToolJson, MayComeBeforeTheCommand) {
    ScratchDir dir;
    const std::string path = dir.write("tuning.xml", testing_tool::readBytes(SONALITH_EXAMPLE));
    for (const std::vector<std::string>& command :
         std::vector<std::vector<std::string>>{{"info", path},
                                               {"check", path},
                                               {"lint", path},
                                               {"diff", path, path},
                                               {"dump", path}}) {
        SCOPED_TRACE(command[0]);
        std::vector<std::string> before{"--json"}, after = command;
        before.insert(before.end(), command.begin(), command.end());
        after.insert(after.begin() + 1, "--json");
        const ToolRun first = runTool(dir, before);
        const ToolRun second = runTool(dir, after);
        EXPECT_EQ(first.status, second.status);
        EXPECT_EQ(first.err, "");
        EXPECT_EQ(first.out, second.out);
        EXPECT_FALSE(json::parse(first.out).is_discarded());
    }
}

}  // namespace
