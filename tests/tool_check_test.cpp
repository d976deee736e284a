// The sonalith tool's command line and its failures: usage errors, files that
// cannot be read, and `check` naming the line and column where reading stopped.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestFiles.h"
#include "ToolRunner.h"
#include "sonalith.h"

namespace {

using testing_files::ScratchDir;
using testing_tool::runTool;
using testing_tool::ToolRun;

// One line, ending in a line break, holding expected.
void expectOneErrorLine(const ToolRun& run, const std::string& expected) {
    // The helper takes the two streams apart: a refused command line prints nothing on standard
    // output, so a script reading it never gets half a result.
    EXPECT_EQ(run.out, "");
    // An empty text has to stop here, because it would pass the next line: find gives npos, and
    // size() - 1 wraps round to npos as well. ASSERT leaves this helper alone; the calling test
    // goes on with its own checks.
    ASSERT_FALSE(run.err.empty());
    // When the first line break is also the last byte, there is exactly one line and it is ended.
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
    EXPECT_NE(run.err.find(expected), std::string::npos) << run.err;
}

// message is only searched for within the line, so a case may give just the part that tells it
// from the others; name appears in the trace of a failure.
struct UsageCase {
    const char* name;
    std::vector<std::string> arguments;
    const char* message;
};

TEST(ToolUsage, BadCommandLinesGive64AndOneLine) {
    const UsageCase cases[] = {
        {"nothing", {}, "sonalith: no command given"},
        {"unknown command", {"frob"}, "unknown command 'frob'"},
        {"option before command", {"--bogus"}, "unknown option '--bogus'"},
        {"unknown option", {"info", "-x"}, "unknown option '-x'"},
        {"two files", {"settings", "a.xml", "b.xml"}, "more than one FILE: 'a.xml' and 'b.xml'"},
        {"no endpoint type", {"tuning", "--profile", "music"}, "tuning needs --endpoint-type"},
        {"no profile", {"tuning", "--endpoint-type", "speaker"}, "tuning needs --profile"},
        {"no value", {"tuning", "--profile=music", "--endpoint-type"}, "needs a value"},
        {"repeated",
         {"tuning", "--endpoint-type=a", "--endpoint-type=b", "--profile=p"},
         "option '--endpoint-type' given twice"},
        {"criterion elsewhere", {"settings", "--brand", "x"}, "belongs to the tuning command"},
        {"--json where it is not taken",
         {"settings", "--json"},
         "option '--json' belongs to info, check, lint, diff and dump"},
        {"--json before a command that does not take it",
         {"--json", "tuning", "--endpoint-type=a", "--profile=p"},
         "option '--json' belongs to info, check, lint, diff and dump"},
        {"--json and no command", {"--json"}, "sonalith: no command given"},
        {"diff with one file", {"diff", "a.xml"}, "diff needs two files, OLD and NEW"},
        {"diff with three files", {"diff", "a", "b", "c"}, "diff needs two files, OLD and NEW"},
        {"two files for dump",
         {"dump", "a.xml", "b.xml"},
         "more than one FILE: 'a.xml' and 'b.xml'"},
    };
    // None of the files named in the cases is written, so getting 64 and not 2 also shows that the
    // command line is judged before a file is opened.
    ScratchDir dir;
    for (const UsageCase& c : cases) {
        SCOPED_TRACE(c.name);
        const ToolRun run = runTool(dir, c.arguments);
        EXPECT_EQ(run.status, 64);
        expectOneErrorLine(run, c.message);
        EXPECT_NE(run.err.find("--help"), std::string::npos);
    }
}

TEST(ToolUsage, HelpAndVersion) {
    ScratchDir dir;
    // "tuning --help" lacks the criteria that tuning needs, yet must give 0: the request for help
    // comes before the check for missing options.
    for (const std::vector<std::string>& arguments : std::vector<std::vector<std::string>>{
             {"--help"}, {"-h"}, {"help"}, {"tuning", "--help"}}) {
        const ToolRun run = runTool(dir, arguments);
        EXPECT_EQ(run.status, 0) << arguments.back();
        // rfind from position 0 can match only at the start, so this asks whether the text begins
        // with the usage line.
        EXPECT_EQ(run.out.rfind("Usage: sonalith [--json] COMMAND [FILE...] [OPTIONS]\n", 0), 0u)
            << run.out;
        EXPECT_EQ(run.err, "");
    }
    const ToolRun version = runTool(dir, {"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, std::string("sonalith ") + EXPECTED_VERSION + "\n");
    // The header's macro and the tool's output are held to the same expected version, so neither
    // can be raised alone.
    EXPECT_STREQ(SONALITH_VERSION_STRING, EXPECTED_VERSION);
}

TEST(ToolUsage, DoubleDashEndsOptions) {
    ScratchDir dir;
    const std::string path = dir.write("-odd.xml", "<device_data/>");
    // Status 0 shows that "--" is neither refused as an unknown option nor read as a FILE of its
    // own.
    const ToolRun run = runTool(dir, {"check", "--", path});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "ok\n");
}

TEST(ToolFiles, UnreadableFilesGive2ForEveryCommand) {
    ScratchDir dir;
    const std::string missing = dir.file("missing.xml");
    // An empty name gives the scratch directory's own path, which exists but cannot be read as a
    // file.
    const std::string directory = dir.file("");
    for (const char* command : {"info", "settings", "tuning", "check", "dump"}) {
        SCOPED_TRACE(command);
        std::vector<std::string> arguments{command, missing};
        // Without its criteria tuning would end with 64 as a usage error and never reach the file.
        // They go after the path, which stays at index 1 for the second run to replace.
        if (std::string(command) == "tuning")
            arguments.insert(arguments.end(), {"--endpoint-type", "t", "--profile", "p"});
        ToolRun run = runTool(dir, arguments);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err, missing + ": no such file\n");

        arguments[1] = directory;
        run = runTool(dir, arguments);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err, directory + ": is a directory\n");
    }
}

std::string repeat(const std::string& text, int times) {
    std::string result;
    for (int i = 0; i < times; ++i)
        result += text;
    return result;
}

struct BrokenCase {
    const char* name;
    // A std::string keeps the NUL bytes that some documents hold; a plain C string would end at
    // the first.
    std::string document;
    const char* position;  // LINE:COLUMN
    // The whole text after the position, compared exactly, unlike the message of a UsageCase.
    std::string message;
    std::string hint;  // the line under the message; empty for none
};

// Hints used by several cases, without the "hint: " that the loop puts before them.
const char kBadName[] =
    "an element name cannot start with \"1\": it starts with a letter, \"_\", \":\" or a byte "
    "of 0x80 or above";
const char kSlash[] = "a \"/\" in a start tag must be followed at once by \">\"";

TEST(ToolCheck, NamesLineAndColumnWhereReadingStopped) {
    using namespace std::string_literals;
    // Lines and columns count from 1, and columns count bytes: in "column in bytes" the two-byte
    // letter takes columns 14 and 15, which puts the "1" at 22. In "nesting bound" 1000 tags of
    // three bytes fill 3000 columns, so the name in the next tag stands at 3002. A long message
    // keeps at most 73 bytes after the bracket: one space and 72 "x", but two spaces and 35
    // two-byte letters, 72 bytes, since a 36th letter would be split.
    const BrokenCase cases[] = {
        {"empty file", "", "1:1", "Parse past end of buffer: []", "the file is empty"},
        {"bad element name", "<device_data>\n  <1a/>\n</device_data>\n", "2:4", "problem parsing",
         kBadName},
        {"unclosed element", "<device_data>\n  <a value='1'>\n</device_data>\n", "3:14",
         "expecting close tag for :a, but found :device_data",
         "<a> from line 2 is still open here: close it first, or end its start tag with \"/>\""},
        {"unterminated value", "<device_data>\n<a value='1/>\n", "3:1",
         "Parse past end of buffer: []",
         "the value of \"value\" in <a> at 2:4 has no closing quote: it runs to the end of the "
         "file, and <device_data> opened on line 1 stays open"},
        {"CR LF lines, control bytes shown", "<device_data>\r\n\r\n  <a b='1'/ >\r\n</device_data>",
         "3:12", "Skipping wrong character: [ >\\r\\n</device_data>]", kSlash},
        {"column in bytes", "<device_data \xC3\xA9='1'><1/></device_data>", "1:22",
         "problem parsing", kBadName},
        {"processing instruction ended by '?' alone", "<?a?b?><device_data/>", "1:5",
         "Skipping wrong character: [b?><device_data/>]",
         "a processing instruction ends at its second \"?\", which must be followed by \">\""},
        {"nesting bound", repeat("<a>", 1001), "1:3002",
         "elements nested more than 1000 levels deep", ""},
        {"long message cut", "<device_data>\n<a/ " + std::string(5000, 'x') + ">", "2:4",
         "Skipping wrong character: [ " + std::string(72, 'x') + "...", kSlash},
        {"cut between UTF-8 sequences", "<device_data>\n<a/  " + repeat("\xC3\xA9", 60) + ">",
         "2:4", "Skipping wrong character: [  " + repeat("\xC3\xA9", 35) + "...", kSlash},
        {"a NUL in the message", "<device_data/ x\0y>"s, "1:14",
         "Skipping wrong character: [ x\\x00y>]", kSlash},
        {"a NUL in the names of a close tag", "<d><a\0b></a\0c></d>"s, "1:14",
         "expecting close tag for :a\\x00b, but found :a\\x00c",
         "<a\\x00b> from line 1 is still open here: close it first, or end its start tag with "
         "\"/>\""},
    };
    ScratchDir dir;
    for (const BrokenCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.write("broken.xml", c.document);
        const ToolRun run = runTool(dir, {"check", path});
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        const std::string where = path + ":" + c.position + ": ";
        // The hint repeats the position, so each line can be understood alone. The parentheses are
        // needed because + binds tighter than the conditional operator.
        EXPECT_EQ(run.err, where + c.message + "\n" +
                               (c.hint.empty() ? "" : where + "hint: " + c.hint + "\n"));
    }
}

TEST(ToolCheck, OtherCommandsReportAParseFailureTheSameWay) {
    ScratchDir dir;
    const std::string path = dir.write("broken.xml", "<device_data>\n  <1a/>\n</device_data>\n");
    for (const char* command : {"info", "settings", "tuning"}) {
        SCOPED_TRACE(command);
        std::vector<std::string> arguments{command, path};
        if (std::string(command) == "tuning")
            arguments.insert(arguments.end(), {"--endpoint-type=t", "--profile=p"});
        const ToolRun run = runTool(dir, arguments);
        EXPECT_EQ(run.status, 2);
        // The exact comparison also shows that these commands print no hint line, although check
        // gives one for the same document.
        EXPECT_EQ(run.err, path + ":2:4: problem parsing\n");
    }
}

TEST(ToolCheck, OkForATuningFileAndTheBuiltInExample) {
    ScratchDir dir;
    // The reader is lenient: what follows the root element is not read.
    const std::string path = dir.write("good.xml", "<?xml version='1.0'?><device_data/> trailing");
    // With no FILE, check reads the built-in example, which must pass as a file does.
    for (const std::vector<std::string>& arguments :
         std::vector<std::vector<std::string>>{{"check", path}, {"check"}}) {
        const ToolRun run = runTool(dir, arguments);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.out, "ok\n");
        EXPECT_EQ(run.err, "");
    }
}

TEST(ToolCheck, AnotherRootReadsButIsNoTuningFile) {
    ScratchDir dir;
    const std::string path = dir.write("other.xml", "<other/>");
    for (const char* command : {"check", "info", "settings"}) {
        SCOPED_TRACE(command);
        const ToolRun run = runTool(dir, {command, path});
        // The document parses, so the status is 1 and not the 2 of a file that cannot be read; the
        // message names the path without a line and column.
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, path + ": the root element is \"other\", not \"device_data\"\n");
    }
}

}  // namespace
