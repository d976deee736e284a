// The sonalith tool reading what is not a regular file: the standard input
// ("-"), a pipe, a process substitution and a named FIFO, each copied to a
// temporary file for the library, which opens regular files only; the copy is
// gone when the tool ends.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <sys/wait.h>

#include "InterfaceSupport.h"
#include "ToolRunner.h"

namespace {

using testing_files::ScratchDir;
using testing_host::deviceData;
using testing_host::Handle;
using testing_host::take;
using testing_tool::quote;
using testing_tool::readBytes;
using testing_tool::ToolRun;

// Runs line with bash (process substitution is bash's), where "TOOL" stands
// for the tool started with its temporary directory inside dir.
ToolRun runLine(const ScratchDir& dir, const std::string& line, const std::string& temporary) {
    std::string script = line;
    const std::string tool = "TMPDIR=" + quote(temporary) + " " + quote(SONALITH_TOOL);
    for (std::size_t at; (at = script.find("TOOL")) != std::string::npos;)
        script.replace(at, 4, tool);
    const std::string out = dir.file("tool.out");
    const std::string err = dir.file("tool.err");
    const std::string command =
        "bash -c " + quote(script) + " </dev/null >" + quote(out) + " 2>" + quote(err);
    const int status = std::system(command.c_str());
    ToolRun run;
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = readBytes(out);
    run.err = readBytes(err);
    return run;
}

struct StreamCase {
    const char* name;
    std::string line;  // FILE: the tuning file, FIFO: a named pipe not yet made
    int status;
    std::string out, err;
};

TEST(ToolStreams, ReadsTheStandardInputAndPipesThroughATemporaryCopy) {
    if (std::system("command -v bash >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "no bash here";
    ScratchDir dir;
    const std::string file = dir.write(
        "tuning.xml", deviceData("<xml_version value='2.1'/>"
                                 "<endpoint type='speaker' brand='Acme' model='S1'/>"
                                 "<setting><rate value='48000'/><mute value='0'/></setting>"));
    const std::string broken = dir.write("broken.xml", "<device_data>\n  <1a/>\n</device_data>\n");
    const std::string fifo = dir.file("fifo");
    const auto settings = take(ParseSettings(Handle(file).get()));
    ASSERT_EQ(settings, "rate=48000\r\nmute=0");
    // The summary as the tool gives it for the file itself.
    const ToolRun info = runLine(dir, "TOOL info " + quote(file), dir.file(""));
    ASSERT_EQ(info.status, 0) << info.err;
    ASSERT_NE(info.out.find("2.1"), std::string::npos) << info.out;

    const StreamCase cases[] = {
        {"redirected", "TOOL settings - < FILE", 0, *settings, ""},
        {"piped", "cat FILE | TOOL settings -", 0, *settings, ""},
        {"header queries through the copy", "cat FILE | TOOL info -", 0, info.out, ""},
        {"process substitution", "TOOL settings <(cat FILE)", 0, *settings, ""},
        {"named FIFO", "mkfifo FIFO && { cat FILE > FIFO & } && TOOL settings FIFO", 0, *settings,
         ""},
        {"position in a document from a pipe", "TOOL check - < " + quote(broken), 2, "",
         "<stdin>:2:4: problem parsing\n<stdin>:2:4: hint: an element name cannot start with "
         "\"1\": it starts with a letter, \"_\", \":\" or a byte of 0x80 or above\n"},
        {"nothing on the standard input", "TOOL check - < /dev/null", 2, "",
         "<stdin>:1:1: Parse past end of buffer: []\n<stdin>:1:1: hint: the file is empty\n"},
        {"a device is no file", "TOOL check /dev/null", 2, "",
         "/dev/null: is not a regular file\n"},
    };
    for (const StreamCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::string line = c.line;
        for (const auto& [word, value] :
             {std::pair<std::string, std::string>{"FILE", quote(file)}, {"FIFO", quote(fifo)}}) {
            for (std::size_t at; (at = line.find(word)) != std::string::npos;)
                line.replace(at, word.size(), value);
        }
        const std::string temporary = dir.file("tmp");
        std::filesystem::create_directory(temporary);
        const ToolRun run = runLine(dir, line, temporary);
        EXPECT_EQ(run.status, c.status) << run.err;
        EXPECT_EQ(run.out, c.out);
        EXPECT_EQ(run.err, c.err);
        EXPECT_TRUE(std::filesystem::is_empty(temporary)) << "the temporary copy is left behind";
        std::filesystem::remove_all(temporary);
        std::filesystem::remove(fifo);
    }
}

}  // namespace
