// lint, diff, dump and --json run as a user runs them: their lines, their exit
// statuses, and their JSON parsed back.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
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

// Checks the final line end before it parses. An empty output is given a blank to compare, because
// back() on an empty string is undefined. EXPECT_EQ records a failure and goes on, so the parse
// still runs and throws on the empty text.
json parsed(const ToolRun& run) {
    EXPECT_EQ(run.out.empty() ? ' ' : run.out.back(), '\n');
    return json::parse(run.out);  // throws, failing the test, on anything but JSON
}

// Pins the three statuses of lint: 0 for no finding or for notes alone, 1 for warnings, 2 for a
// file that does not parse or is not there. Findings go to standard output, those with severity
// error too.
TEST(ToolLintCommand, LinesAndExitStatus) {
    ScratchDir dir;
    const std::string clean = dir.write("clean.xml", kClean);
    // The position 2:134 expected below counts characters along this line, so a change to whatever
    // stands before the note attribute moves the column.
    const std::string note = dir.write(
        "note.xml", deviceData("<xml_version value='1'/><constant><r fs_48000='1'/></constant>"
                               "<endpoint type='t' operating_mode='o' brand='b' model='m' "
                               "note='&amp;'/>"));
    const std::string warning =
        dir.write("warning.xml", "<device_data>\n  <xml_version/>\n</device_data>\n");
    // In the second line the "<" stands in column 3, "a" in 4, "/" in 5 and the blank in 6. The
    // error is placed at the blank, the first character that cannot follow the slash, and quotes
    // the text from there on.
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
    // Looks for each start from the place of the one before, so the findings must come in the
    // order of the arguments. A start that is missing leaves npos in from, and the searches after
    // it then fail as well.
    std::size_t from = 0;
    for (const std::string& start : expected) {
        const std::size_t at = run.out.find(start, from);
        EXPECT_NE(at, std::string::npos) << start << " in " << run.out;
        from = at;
    }
    // The worst file stands in the middle here: neither the warning before it nor the clean file
    // after it may lower the status.
    EXPECT_EQ(runTool(dir, {"lint", warning, missing, clean}).status, 2);
}

// Builds the text lines again from the JSON fields and compares them with what lint prints without
// --json. A field that only one of the two forms reports correctly shows up as a difference
// between the strings.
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
        // get<int> throws on null, so this works just because each finding in this file has a
        // line, a column and a code. A finding about an unreadable file has null there and could
        // not go through this loop.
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

    // A file that cannot be read is still a finding in the list, not a separate error object. It
    // has no position and no code, and the JSON gives them as null instead of 0 or an empty
    // string.
    const json unreadable = parsed(runTool(dir, {"lint", "--json", dir.file("none.xml")}));
    EXPECT_EQ(unreadable["findings"][0]["line"], nullptr);
    EXPECT_EQ(unreadable["findings"][0]["code"], nullptr);
    EXPECT_EQ(unreadable["findings"][0]["message"], "no such file");
}

// JSON text must be UTF-8, so each byte that is not becomes U+FFFD, the bytes EF BF BD, and
// replaced_bytes counts them. The valid pair C3 A9 next to it must come through unchanged, which
// shows that single bytes are replaced and not the whole name.
TEST(ToolJson, BytesThatAreNotUtf8BecomeReplacementCharacters) {
    ScratchDir dir;
    // A setting named with a byte that is no UTF-8 and a valid two-byte
    // sequence, and without value: lint names it twice in its message.
    const std::string path =
        dir.write("bytes.xml", deviceData("<setting><v\xFF\xC3\xA9/></setting>"));
    const json document = parsed(runTool(dir, {"lint", "--json", path}));
    // Three times: the name is not UTF-8 either, which a host gets.
    EXPECT_EQ(document["replaced_bytes"], 3);
    // Joins code and message, so that each search below fixes both at once without depending on
    // the order of the findings. In the literals, a hex escape takes all hex digits that follow
    // it: a letter from a to f straight after \xA9 would become part of the escape.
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

    // The name stands once in the settings text, so one byte is replaced here, against three in
    // the findings of lint: two in the first message and one in the second.
    const json dump = parsed(runTool(dir, {"dump", "--json", path}));
    EXPECT_EQ(dump["settings"], "v\xEF\xBF\xBD\xC3\xA9=");
    EXPECT_EQ(dump["replaced_bytes"], 1);
}

#if !defined(_WIN32)
TEST(ToolFiles, ANameThatIsNotUtf8IsReportedAsThat) {
    ScratchDir dir;
    const std::string path = dir.write("bad\xFF.xml", kTuning);  // POSIX names are bytes
    // The file exists and holds a readable document, so the status 2 comes from its name alone.
    for (const char* command : {"check", "lint", "info"}) {
        SCOPED_TRACE(command);
        const ToolRun run = runTool(dir, {command, path});
        EXPECT_EQ(run.status, 2);
        const std::string reason =
            "the name is not valid UTF-8, which the library takes file names in\n";
        // Lint reports on standard output, as a finding with a severity. Joining both streams lets
        // one comparison serve the three commands, and it also catches anything more that either
        // stream holds. The path is expected back with its 0xFF byte as it was given.
        EXPECT_EQ(run.out + run.err, std::string(command) == "lint" ? path + ": error: " + reason
                                                                    : path + ": " + reason);
    }
}
#endif

// A bad file does not stop the run: each gets its own lines, the good one on standard output and
// the others on standard error. The status is the worst of them, 1 for a wrong root element and 2
// for a file that does not parse.
TEST(ToolCheckCommand, SeveralFiles) {
    ScratchDir dir;
    const std::string good = dir.write("good.xml", kTuning);
    const std::string other = dir.write("other.xml", "<other/>");
    const std::string broken = dir.write("broken.xml", "<device_data>\n<a/ >");
    const ToolRun run = runTool(dir, {"check", good, other, broken});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, good + ": ok\n");
    // Column 4 is the blank in "<a/ >", after "<", "a" and "/". The hint is a line of its own at
    // the same position, while the JSON below holds it in a field next to line and column.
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
    // Both texts have 11 characters, so nothing after them moves and the two files differ in this
    // value alone. If kTuning no longer held the old text, find would give npos and replace would
    // throw.
    revised.replace(revised.find("target='-6'"), 11, "target='-4'");
    const std::string changed = dir.write("new.xml", revised);
    // Gives the host the same as kTuning though nearly all of its spelling differs: quotes, line
    // breaks, a comment, the order of elements and attributes, and the name of the frequency
    // constant. It also leaves out the night profile, which gives null in the old file: null on
    // both sides is no difference.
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
    // One difference for the constant, at its definition, with the entry it changes.
    EXPECT_EQ(run.out, "~ constant low (line 2): \"-6\" -> \"-4\": 1 entry in 1 profile\n");
    // The profile lines that a changed constant causes are folded into a count unless --verbose
    // asks for them. One entry in one profile is right for kTuning: bass of music uses "low", and
    // night gives null before and after.
    run = runTool(dir, {"diff", "--verbose", old, changed});
    EXPECT_EQ(run.out,
              "~ constant low (line 2): \"-6\" -> \"-4\": 1 entry in 1 profile\n    ~ profile "
              "spk/st/B/M/music tuning-cp bass: \"-6\" -> \"-4\"  [old "
              "line 2, new line 2]\n");

    const json document = parsed(runTool(dir, {"diff", "--json", old, changed}));
    ASSERT_EQ(document["differences"].size(), 1u);
    const json& c = document["differences"][0];
    EXPECT_EQ(c["change"], "changed");
    EXPECT_EQ(c["subject"], "constant");
    EXPECT_EQ(c["entry"], "low");
    EXPECT_EQ(c["old_line"], 2);
    EXPECT_EQ(c["new_line"], 2);
    EXPECT_EQ(c["profiles"], 1);
    // JSON holds the effects without --verbose. They are nested in the constant's difference, so
    // the outer list keeps one element for one edit.
    ASSERT_EQ(c["effects"].size(), 1u);
    const json& d = c["effects"][0];
    EXPECT_EQ(d["change"], "changed");
    EXPECT_EQ(d["subject"], "entry");
    EXPECT_EQ(d["profile"]["profile"], "music");
    EXPECT_EQ(d["block"], "tuning-cp");
    EXPECT_EQ(d["entry"], "bass");
    EXPECT_EQ(d["old"], "-6");
    EXPECT_EQ(d["new"], "-4");
    EXPECT_EQ(d["old_line"], 2);
    EXPECT_EQ(d["new_line"], 2);
    // Operating mode, brand and model may each be left empty, which makes 2 * 2 * 2 = 8 choices.
    // The one with nothing empty is the profile itself, so 7 remain.
    EXPECT_EQ(d["also_seen_by"].size(), 7u);  // the same profile with each choice of empty criteria

    run = runTool(dir, {"diff", old, dir.file("none.xml")});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, dir.file("none.xml") + ": no such file\n");
    // With --json the failure becomes an error object on standard output, where parsed reads it.
    const json failure = parsed(runTool(dir, {"diff", "--json", old, dir.file("none.xml")}));
    EXPECT_EQ(failure["error"]["message"], "no such file");

    // A command line that the tool cannot use gets status 64, apart from the 0, 1 and 2 that tell
    // about files. A script can so tell a wrong call from files that differ.
    run = runTool(dir, {"diff", old});
    EXPECT_EQ(run.status, 64);
    EXPECT_NE(run.err.find("diff needs two files, OLD and NEW"), std::string::npos);
}

// /dev/null, and with --new-file a missing path, give the host nothing: what
// the other file gives is all added or all removed.
TEST(ToolDiffCommand, AnAbsentSideGivesNothing) {
    ScratchDir dir;
    const std::string path = dir.write("tuning.xml", kTuning);
    const std::string missing = dir.file("gone.xml");
    // The whole output in its order. The night profile of kTuning has no line, for it gives null
    // with or without the file. Further down, the profile is taken by its index 4 from the lines
    // and from the JSON differences, so a line added before it moves both.
    const std::vector<std::string> added = {
        "+ format version: \"2.1\"", "+ brand: \"B\"", "+ model: \"M\"",
        "+ settings: was null: there is no file",
        "+ profile spk/st/B/M/music: was null: there is no file"};
    // Cuts the text at each line end. What follows the last one is dropped, so an output that does
    // not end its last line comes out one line short and fails the comparison.
    const auto lines = [](const std::string& text) {
        std::vector<std::string> out;
        for (std::size_t from = 0, end; (end = text.find('\n', from)) != std::string::npos;
             from = end + 1)
            out.push_back(text.substr(from, end - from));
        return out;
    };
    ToolRun run = runTool(dir, {"diff", "/dev/null", path});
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_EQ(lines(run.out), added);
    run = runTool(dir, {"diff", "--new-file", missing, path});
    EXPECT_EQ(lines(run.out), added);
    run = runTool(dir, {"diff", "-N", path, missing});
    EXPECT_EQ(run.status, 1) << run.err;
    // Must stop the test on a mismatch, because the next line takes element 4 without a check.
    ASSERT_EQ(lines(run.out).size(), added.size());
    EXPECT_EQ(lines(run.out)[4], "- profile spk/st/B/M/music: now null: there is no file");
    run = runTool(dir, {"diff", "/dev/null", "/dev/null"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "");
    // The same missing path is an error when --new-file is not given, so a mistyped name is not
    // taken for a deleted file.
    run = runTool(dir, {"diff", missing, path});
    EXPECT_EQ(run.status, 2);

    const json document = parsed(runTool(dir, {"diff", "--json", "/dev/null", path}));
    const json& profile = document["differences"][4];
    EXPECT_EQ(profile["subject"], "profile");
    // The absent side has no line to point to, so it is null, while the side that has the profile
    // gives a number.
    EXPECT_EQ(profile["old_line"], nullptr);
    EXPECT_TRUE(profile["new_line"].is_number());

    // Options belong to their commands: diff takes --verbose and dump takes --plain, and each is a
    // usage error with the other.
    run = runTool(dir, {"dump", "--verbose", path});
    EXPECT_EQ(run.status, 64);
    run = runTool(dir, {"diff", "--plain", path, path});
    EXPECT_EQ(run.status, 64);
}

// Each difference in JSON has a line in both files: for an entry one file
// lacks, its block's line there.
TEST(ToolDiffCommand, JsonLinesInBothFiles) {
    ScratchDir dir;
    const std::string head =
        "<device_data>\n<constant><r fs_48000='48000'/></constant>\n"
        "<endpoint type='spk' operating_mode='st' brand='B' model='M'>\n<profile type='music'>\n";
    const std::string old = dir.write("old.xml", head +
                                                     "<tuning-cp>\n<a value='1'/>\n</tuning-cp>\n"
                                                     "</profile>\n</endpoint>\n</device_data>\n");
    const std::string now =
        dir.write("new.xml", head +
                                 "\n\n<tuning-cp>\n<a value='2'/>\n<b value='3'/>\n</tuning-cp>\n"
                                 "</profile>\n</endpoint>\n</device_data>\n");
    const json document = parsed(runTool(dir, {"diff", "--json", old, now}));
    ASSERT_EQ(document["differences"].size(), 2u) << document.dump();
    const json& changed = document["differences"][0];
    EXPECT_EQ(changed["entry"], "a");
    EXPECT_EQ(changed["old_line"], 6);
    EXPECT_EQ(changed["new_line"], 8);
    const json& added = document["differences"][1];
    EXPECT_EQ(added["change"], "added");
    EXPECT_EQ(added["entry"], "b");
    // The old file has no "b", yet a viewer that shows both files side by side needs a place in
    // each. The block that would hold the entry is the nearest one.
    EXPECT_EQ(added["old_line"], 5);  // the old file's tuning-cp
    EXPECT_EQ(added["new_line"], 9);
}

// dump --plain, git's textconv: the same as dump with LF line ends, and a
// note with status 0 for a file that does not parse.
TEST(ToolDumpCommand, PlainForGit) {
    ScratchDir dir;
    const std::string path = dir.write("dump.xml", kTuning);
    std::string dumped = runTool(dir, {"dump", path}).out;
    // Erases one character at each match, the CR, and leaves the LF. Each pass removes a CR, so
    // the loop ends, and a CR without an LF would remain and fail the check below.
    for (std::size_t at; (at = dumped.find("\r\n")) != std::string::npos;)
        dumped.erase(at, 1);
    ToolRun run = runTool(dir, {"dump", "--plain", path});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, dumped);
    EXPECT_EQ(run.out.find('\r'), std::string::npos);

    const std::string broken =
        dir.write("broken.xml", "<device_data>\r\n  <setting>\r\n    <volume value=\"20\"/ >\r\n");
    // Git gives up on a diff when its textconv command fails, so --plain turns a file that does
    // not parse into a note with status 0. Plain dump keeps status 2 for the same file.
    run = runTool(dir, {"dump", "--plain", broken});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out,
              "the host gets nothing: the file does not open at line 3, column 24: Skipping wrong "
              "character: [ >\\r\\n] (a \"/\" in a start tag must be followed at once by "
              "\">\")\n");
    run = runTool(dir, {"dump", broken});
    EXPECT_EQ(run.status, 2);
    // Another XML file under the same .gitattributes pattern keeps its lines.
    const std::string project = dir.write("app.xml", "<Project>\r\n  <a/>\r\n</Project>");
    run = runTool(dir, {"dump", "--plain", project});
    EXPECT_EQ(run.status, 0);
    // The file is passed through with its line ends turned to LF, and the last line, which has
    // none in the file, is given one.
    EXPECT_EQ(run.out,
              "not a tuning file: the root element is \"Project\", not device_data; the file as "
              "it is:\n<Project>\n  <a/>\n</Project>\n");
    // Status 0 covers what a file holds, not a file that is not there: that remains a failure with
    // --plain too.
    run = runTool(dir, {"dump", "--plain", dir.file("gone.xml")});
    EXPECT_EQ(run.status, 2);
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
    // The texts in the middle come from the library's own calls above, so a mismatch here is the
    // tool's doing: a changed line end or a lost byte. The night profile is still listed, with its
    // reason in the place of a text, and does not change the status.
    EXPECT_EQ(run.out, "format version  2.1\nbrand           B\nmodel           M\n\nsettings\n" +
                           *settings +
                           "\n\ntuning --endpoint-type spk --operating-mode st --brand B --model M "
                           "--profile music\nalso selected leaving empty: any of operating_mode, "
                           "brand, model\n" +
                           *music +
                           "\n\ntuning --endpoint-type spk --operating-mode st --brand B --model M "
                           "--profile night\nalso selected leaving empty: any of operating_mode, "
                           "brand, model\n(null: preset \"lower\" of tuning-cp entry \"bass\" "
                           "names no constant)\n");

    for (const std::vector<std::string>& arguments :
         std::vector<std::vector<std::string>>{{"dump", "--json", path}, {"dump", "--json"}}) {
        const json document = parsed(runTool(dir, arguments));
        // Without a path dump shows the built-in example. Its texts are compared with those of the
        // file SONALITH_EXAMPLE, so the two must hold the same tuning.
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
            // Exactly one of text and why is set. A profile for which the library gives null must
            // say why, and one with a text must not.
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

// Every call that gives a text is a profile's own criteria in dump or one of
// the wider calls dump names under it, with that profile's text: asked of
// the library under every choice of empty operating mode, brand and model.
TEST(ToolDumpCommand, NamesEveryCallThatGivesAText) {
    ScratchDir dir;
    // Names the file next to the example. rfind takes the last "tuning.xml", so a folder with that
    // name further up the path is left alone; 10 is the length of the replaced name.
    const std::string speakers =
        std::string(SONALITH_EXAMPLE)
            .replace(std::string(SONALITH_EXAMPLE).rfind("tuning.xml"), 10, "speakers.xml");
    // Criteria that are empty in the file itself. The call spk, empty, empty, M, music fits both
    // endpoints, and dump must name it under one of them only. The night profile without blocks is
    // there because it still gives a text.
    const std::string emptyValues = dir.write(
        "empty.xml", deviceData("<constant><r fs_48000='1'/></constant>"
                                "<endpoint type='spk' operating_mode='' brand='B' model='M'>"
                                "<profile type='music'><tuning-cp><a value='1'/></tuning-cp>"
                                "</profile></endpoint>"
                                "<endpoint type='spk' operating_mode='st' brand='' model='M'>"
                                "<profile type='music'><tuning-cp><a value='2'/></tuning-cp>"
                                "</profile><profile type='night'/></endpoint>"));
    for (const std::string& path : {std::string(SONALITH_EXAMPLE), speakers, emptyValues}) {
        SCOPED_TRACE(path);
        const json document = parsed(runTool(dir, {"dump", "--json", path}));
        using Call = std::array<std::string, 5>;
        // The five strings stand in the order of the ParseTuningData arguments: endpoint type,
        // operating mode, brand, model, profile. The index arithmetic below relies on it.
        std::map<Call, json> listed;  // each call dump names, and the text
        for (const json& p : document["profiles"]) {
            const Call own = {p["endpoint_type"], p["operating_mode"], p["brand"], p["model"],
                              p["profile"]};
            listed[own] = p["text"];
            for (const json& names : p["also_left_empty"]) {
                // Starts from the profile's own criteria and clears the ones this list names:
                // operating_mode and brand clear elements 1 and 2, for instance. A name that is
                // neither of those counts as model.
                Call wider = own;
                for (const json& name : names)
                    wider[name == "operating_mode" ? 1 : name == "brand" ? 2 : 3].clear();
                // emplace refuses a key that is already there, so a call named under two profiles,
                // or equal to an earlier profile's own criteria, fails here.
                EXPECT_TRUE(listed.emplace(wider, p["text"]).second) << "named twice";
            }
        }
        Handle library(path);
        std::size_t texts = 0;
        for (const json& p : document["profiles"]) {
            // Each bit empties one criterion: 1 the operating mode, 2 the brand, 4 the model. Mask
            // 5 leaves the brand alone. Where a criterion is empty in the file, two masks make the
            // same call, which is harmless for the comparison.
            for (unsigned mask = 0; mask < 8; ++mask) {
                const Call c = {p["endpoint_type"], mask & 1 ? "" : p["operating_mode"],
                                mask & 2 ? "" : p["brand"], mask & 4 ? "" : p["model"],
                                p["profile"]};
                const auto text = take(ParseTuningData(library.get(), c[0].c_str(), c[1].c_str(),
                                                       c[2].c_str(), c[3].c_str(), c[4].c_str()));
                const auto found = listed.find(c);
                // Checks both directions: a call with a text must be listed, and a listed call
                // must give a text. A profile that gives null would be listed and fail, so the
                // files used here must have none; kTuning would not do.
                ASSERT_EQ(found != listed.end(), text.has_value())
                    << c[0] << "/" << c[1] << "/" << c[2] << "/" << c[3] << "/" << c[4];
                if (text) {
                    EXPECT_EQ(found->second, *text);
                    ++texts;
                }
            }
        }
        // Guards against a loop that compares nothing, as it would if the profile list came out
        // empty.
        EXPECT_GT(texts, 3u);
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
    // The printed criteria can be pasted into a shell. An empty value must be written as '' or the
    // next option would be taken for it, and a quote inside a value closes the quoting, adds \'
    // and opens it again. The operating mode is empty already, so it is not among those that may
    // be left empty.
    EXPECT_NE(run.out.find("\ntuning --endpoint-type spk --operating-mode '' --brand 'Tarn'\\''s "
                           "wick' --model M --profile music\nalso selected leaving empty: any of "
                           "brand, model\nfrequency=1\n"),
              std::string::npos)
        << run.out;
}

TEST(ToolInfoCommand, JsonHoldsWhatTheTextShows) {
    ScratchDir dir;
    // No path is given, so the figures are those of the built-in example and change with it.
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

    // The settings command does not take --json and answers with a usage error instead of ignoring
    // it.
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
        // For info this makes "--json info PATH" and "info --json PATH". The second inserts at
        // position 1, behind the command name, which must stay first.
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
