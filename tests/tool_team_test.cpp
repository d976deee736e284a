// lint in a team's repository, run as a user runs it: folders, the summary,
// the config file found upward, --show-settings, and --fix and --diff, whose
// diff GNU patch applies to the bytes --fix writes.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "InterfaceSupport.h"
#include "TestFiles.h"
#include "ToolRunner.h"

namespace {

using testing_files::ScratchDir;
using testing_tool::runTool;
using testing_tool::ToolRun;

const std::string& kClean = testing_host::kCleanTuning;

// kClean with text before the endpoint.
std::string cleanWith(const std::string& text) {
    std::string file = kClean;
    file.insert(file.find("<endpoint"), text);
    return file;
}

std::string write(const ScratchDir& dir, const std::string& name, const std::string& bytes) {
    std::filesystem::create_directories(std::filesystem::u8path(dir.file(name)).parent_path());
    return dir.write(name, bytes);
}

// The repository: tunings in folders, a hidden folder, a project file of
// another kind of XML, and a text file.
struct Repository {
    explicit Repository(const ScratchDir& dir) : root(dir.file("repo")) {
        write(dir, "repo/a.xml", kClean);
        write(dir, "repo/b/c.xml", cleanWith("<meta/>"));
        write(dir, "repo/b/d.xml", cleanWith("<setting><x value='1'/></setting>"));
        write(dir, "repo/.git/e.xml", cleanWith("<meta/>"));
        write(dir, "repo/project.csproj.xml", "<Project><meta/></Project>");
        write(dir, "repo/notes.txt", "<meta/>");
    }
    std::string root;
};

TEST(ToolFolders, WalkedInTheOrderOfTheirPathsWithASummary) {
    ScratchDir dir;
    const Repository repo(dir);
    const std::string r = repo.root;
    ToolRun run = runTool(dir, {"lint", r});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, r +
                           "/b/c.xml:2:142: warning: the library never reads <meta> in "
                           "<device_data> [unknown-element]\n" +
                           r +
                           "/b/d.xml:2:142: warning: a second <setting> in <device_data> is "
                           "never read: the first, at 2:103, counts [duplicate-section]\n"
                           "3 files linted: 2 warnings; 1 file skipped, whose root is not "
                           "device_data\n");
    // As if run one by one: the files named in that order give the same lines.
    const ToolRun named =
        runTool(dir, {"lint", "--quiet", r + "/a.xml", r + "/b/c.xml", r + "/b/d.xml"});
    EXPECT_EQ(named.out +
                  "3 files linted: 2 warnings; 1 file skipped, whose root is not "
                  "device_data\n",
              run.out);
    // Named, a file of another root gets its finding; --skip-non-tuning skips it.
    run = runTool(dir, {"lint", "--quiet", r + "/project.csproj.xml"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.out.find("[not-device-data]"), std::string::npos) << run.out;
    run = runTool(dir, {"lint", "--skip-non-tuning", r + "/project.csproj.xml", r + "/a.xml"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out,
              "1 file linted: no findings; 1 file skipped, whose root is not device_data\n");
    run = runTool(dir, {"lint", dir.file("none")});
    EXPECT_EQ(run.status, 2);
}

TEST(ToolConfig, FoundUpwardOverriddenAndShown) {
    ScratchDir dir;
    const Repository repo(dir);
    const std::string r = repo.root;
    write(dir, "repo/sonalith.toml",
          "[lint]\nown-elements = [\"meta\"]\nexclude = [\"project.*\"]\n\n"
          "[lint.per-file-ignores]\n\"b/d.xml\" = [\"duplicate-section\"]\n");
    ToolRun run = runTool(dir, {"lint", r});
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_EQ(run.out, "3 files linted: no findings\n");
    // --isolated reads none; --config names one for every file.
    run = runTool(dir, {"lint", "--isolated", "--quiet", r + "/b/c.xml"});
    EXPECT_NE(run.out.find("[unknown-element]"), std::string::npos) << run.out;
    const std::string other = write(dir, "other.toml", "[lint]\nignore = [\"unknown-element\"]\n");
    run = runTool(dir, {"lint", "--config", other, r + "/b/c.xml", r + "/b/d.xml"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out.find("unknown-element"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("[duplicate-section]"), std::string::npos) << run.out;
    // The command line's --select replaces the config's, its --ignore adds.
    run = runTool(dir, {"lint", "--quiet", "--select", "cdata", r + "/b/d.xml"});
    EXPECT_EQ(run.out, "");

    run = runTool(dir, {"lint", "--show-settings", "--fail-on", "error", r + "/b/d.xml"});
    EXPECT_EQ(run.status, 0);
    for (const std::string& line :
         {std::string("  config = ") + r + "/sonalith.toml\n",
          std::string("  fail-on = error\n    from --fail-on\n"),
          std::string("  own-elements = meta\n    from ") + r + "/sonalith.toml:2\n",
          std::string("  ignore = duplicate-section\n    from ") + r +
              "/sonalith.toml:6 (per-file-ignores \"b/d.xml\")\n",
          std::string("  select = every code that is not opt-in\n    from default\n")})
        EXPECT_NE(run.out.find(line), std::string::npos) << line << "in\n" << run.out;

    // A bad config is a usage error with its line, not a finding.
    write(dir, "repo/b/sonalith.toml", "[lint]\nselect = [\"cdata\"]\nfail_on = \"error\"\n");
    run = runTool(dir, {"lint", r + "/b/c.xml"});
    EXPECT_EQ(run.status, 64);
    EXPECT_EQ(run.err, "sonalith: " + r +
                           "/b/sonalith.toml:3: unknown key \"fail_on\" in [lint]; did you mean "
                           "\"fail-on\"?\n");
}

#if !defined(_WIN32)
// What --diff shows, patch applies to the bytes --fix writes; linted again,
// the fixed file has nothing left to fix.
TEST(ToolFix, TheDiffIsWhatFixWrites) {
    ScratchDir dir;
    const std::string unquoted =
        cleanWith("<setting><a value='1' b=2/>\n\n\n\n\n\n\n\n<c x=3 y=4/></setting>");
    const std::string before = dir.write("f.xml", unquoted);
    dir.write("g.xml", unquoted);
    ToolRun run = runTool(dir, {"lint", before});
    EXPECT_NE(run.out.find("3 fixable with --fix"), std::string::npos) << run.out;

    run = runTool(dir, {"lint", "--diff", before});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(testing_tool::readBytes(before), unquoted);  // nothing written
    const std::string patchFile = dir.write("fix.patch", run.out);
    EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '@') / 4, 2) << run.out;  // two hunks

    run = runTool(dir, {"lint", "--fix", dir.file("g.xml")});
    EXPECT_EQ(run.status, 1);  // the second <setting> is left: no fix for it
    EXPECT_NE(run.out.find("3 findings fixed"), std::string::npos) << run.out;
    const std::string fixed = testing_tool::readBytes(dir.file("g.xml"));
    EXPECT_NE(fixed.find("b=\"2\""), std::string::npos) << fixed;

    const std::string patched = dir.file("patched.xml");
    const std::string command = "patch -s -o " + testing_tool::quote(patched) + " " +
                                testing_tool::quote(before) + " < " +
                                testing_tool::quote(patchFile);
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    EXPECT_EQ(testing_tool::readBytes(patched), fixed);

    run = runTool(dir, {"lint", "--diff", dir.file("g.xml")});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "");
}

// Fixes that only a first round's fix brings to light (the entries of a block
// renamed to the one the host reads) stand where they are made: the diff's
// hunks hold the changed lines alone, not every line between the first and
// the last change.
TEST(ToolFix, FixesOfLaterRoundsStayWhereTheyAreMade) {
    ScratchDir dir;
    const std::string file =
        "<device_data><xml_version value='2.1'/>\n"
        "<constant><rate fs_48000='48000'/><low target=-6/></constant>\n" +
        std::string(40, '\n') +
        "<endpoint type='spk' operating_mode='st' brand='B' model='M'><profile type='music'>\n"
        "<Tuning-CP><e preset='lwo'/></Tuning-CP>\n"
        "</profile></endpoint></device_data>\n";
    const std::string before = dir.write("f.xml", file);
    const ToolRun run = runTool(dir, {"lint", "--diff", before});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '@') / 4, 2) << run.out;  // two hunks
    EXPECT_NE(run.out.find("+<tuning-cp><e preset='low'/></tuning-cp>"), std::string::npos)
        << run.out;
    EXPECT_LT(std::count(run.out.begin(), run.out.end(), '\n'), 24) << run.out;
}
#endif

}  // namespace
