// What a team chooses: codes selected by name, group and severity; the config
// file and its errors, with their lines; globs; suppression comments, where
// the reader takes them and where it refuses the file.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "TestFiles.h"
#include "config/ConfigFile.h"
#include "config/Glob.h"
#include "config/LintSettings.h"
#include "lint/Lint.h"
#include "lint/LintSelection.h"
#include "source/Document.h"

namespace {

using namespace Sonalith::Tool;

// Walks the lintCodes() table and keeps the rows the selection enables, so the names come out in
// table order whatever order the patterns were given in. The expected lists below have to follow
// that order.
std::vector<std::string> namesOf(const CodeSelection& selection) {
    std::vector<std::string> names;
    for (const LintCodeInfo& row : lintCodes()) {
        if (selection.enabled(row.code))
            names.emplace_back(row.name);
    }
    return names;
}

// Exact match on a whole name, for checks where one code matters and the rest of the selection may
// vary.
bool has(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// One selection is changed step by step here, so the order of the calls matters: each select
// replaces the choice before it, while ignore takes away from the current one.
TEST(LintSelection, ByNameGroupAndSeverity) {
    CodeSelection selection;
    // A bare word names the group of codes that begin with it and a dash. parse-error is in the
    // result without being asked for.
    selection.select({"duplicate"});
    EXPECT_EQ(namesOf(selection),
              (std::vector<std::string>{"parse-error", "duplicate-section", "duplicate-attribute",
                                        "duplicate-setting", "duplicate-entry"}));
    // The starred form names the same group, and patterns of different kinds in one call add up.
    selection.select({"duplicate-*", "cdata"});
    EXPECT_TRUE(has(namesOf(selection), "cdata"));
    EXPECT_TRUE(has(namesOf(selection), "duplicate-setting"));

    selection.select({"error"});
    for (const LintCodeInfo& row : lintCodes()) {
        SCOPED_TRACE(row.name);
        // A severity picks the codes of that severity but leaves out the opt-in ones, even those
        // that are errors. parse-error is excepted because no choice turns it off.
        EXPECT_EQ(
            selection.enabled(row.code),
            row.code == LintCode::kParseError || (row.severity == Severity::kError && !row.optIn));
    }
    // parse-error runs whatever is ignored: a file that does not open never passes.
    selection.ignore({"all"});
    EXPECT_EQ(namesOf(selection), std::vector<std::string>{"parse-error"});

    // By default every code but the opt-in ones; a name or "all" brings those in.
    const CodeSelection byDefault;
    CodeSelection everything;
    everything.select({"all"});
    for (const LintCodeInfo& row : lintCodes()) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(byDefault.enabled(row.code), !row.optIn);
        EXPECT_TRUE(everything.enabled(row.code));
        // A fresh selection for each row, so that no earlier name can be what enables this code.
        // Naming a code exactly is enough even when it is opt-in.
        CodeSelection named;
        named.select({row.name});
        EXPECT_TRUE(named.enabled(row.code));
    }

    // "dup" ends inside a word: no group. Unknown names say what is close.
    EXPECT_FALSE(codesNamed("dup"));
    EXPECT_FALSE(codesNamed("unknow"));
    // Equality alone would also hold if neither form named anything; the dereference below relies
    // on the group existing.
    EXPECT_EQ(codesNamed("unknown"), codesNamed("unknown-*"));
    for (const LintCodeInfo& row : lintCodes()) {
        // Copied into a local because begin() and end() must come from the same container; two
        // calls would give iterators into two different results.
        const auto group = *codesNamed("unknown");
        // Checked in both directions: a code is in the group exactly when its name starts with
        // "unknown-". Searching backwards from position 0 can match only at the start, which makes
        // rfind a prefix test.
        EXPECT_EQ(std::find(group.begin(), group.end(), row.code) != group.end(),
                  std::string(row.name).rfind("unknown-", 0) == 0)
            << row.name;
    }
    // A group of opt-in codes (xml-...) selects them; a severity does not.
    CodeSelection notes;
    notes.select({"note"});
    CodeSelection xml;
    xml.select({"xml"});
    for (const LintCodeInfo& row : lintCodes()) {
        if (!row.optIn)
            continue;
        EXPECT_FALSE(notes.enabled(row.code)) << row.name;
        // Among the opt-in codes the group enables only its own: one whose name does not begin
        // with "xml-" stays off.
        EXPECT_EQ(xml.enabled(row.code), std::string(row.name).rfind("xml-", 0) == 0) << row.name;
    }
    // The config file's errors carry this same sentence after their line number and key, so a
    // change of wording here also changes the expected texts in the LintConfig test.
    EXPECT_EQ(unknownPattern("cdta"),
              "no lint code, group or severity is named \"cdta\"; did you mean \"cdata\"?");
    EXPECT_THROW(selection.select({"nothing-like-it"}), std::invalid_argument);
    // The pieces are " cdata", " ", "error " and an empty one after the last comma. Blanks around
    // a name are trimmed and pieces with nothing left are dropped, which leaves two.
    EXPECT_EQ(splitPatterns(" cdata, ,error ,"), (std::vector<std::string>{"cdata", "error"}));
}

TEST(LintGlob, AsGitignoreWritesThem) {
    struct Case {
        const char* glob;
        const char* path;
        bool matches;
    };
    const Case cases[] = {
        {"*.xml", "a.xml", true},
        {"*.xml", "deep/down/a.xml", true},  // no "/": the name at any depth
        {"*.xml", "a.xml.bak", false},
        {"legacy/*.xml", "legacy/a.xml", true},
        {"legacy/*.xml", "legacy/sub/a.xml", false},  // "*" stops at "/"
        {"legacy/**", "legacy/sub/a.xml", true},
        {"**/gen/*.xml", "gen/a.xml", true},
        {"**/gen/*.xml", "x/y/gen/a.xml", true},
        {"**/gen/*.xml", "xgen/a.xml", false},
        {"generated/", "generated", true},
        {"/top.xml", "top.xml", true},
        {"/top.xml", "sub/top.xml", false},
        {"a?c.xml", "abc.xml", true},
        {"a?c.xml", "a/c.xml", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(globMatches(c.glob, c.path), c.matches) << c.glob << " " << c.path;
}

// Each a config file and the error it gives, with its line.
TEST(LintConfig, UnknownKeysCodesAndTypesAreErrorsWithTheirLine) {
    struct Case {
        const char* name;
        const char* text;
        const char* error;  // after "sonalith.toml:"
    };
    const Case cases[] = {
        {"unknown key", "[lint]\nselect = [\"cdata\"]\nignroe = [\"cdata\"]\n",
         "3: unknown key \"ignroe\" in [lint]; did you mean \"ignore\"?"},
        {"unknown code", "[lint]\nignore = [\n  \"cdata\",\n  \"unknown-elemnt\",\n]\n",
         "4: ignore: no lint code, group or severity is named \"unknown-elemnt\"; did you mean "
         "\"unknown-element\"?"},
        {"a table other than lint", "[lnt]\nselect = []\n",
         "1: unknown key \"lnt\" in the file (lint's settings go under [lint]); did you mean "
         "\"lint\"?"},
        {"not an array", "[lint]\nselect = \"cdata\"\n",
         "2: select takes an array of strings, such as [\"unknown-element\"]"},
        {"not a severity", "[lint]\n\nfail-on = \"warnings\"\n",
         "3: fail-on takes \"error\", \"warning\" or \"note\""},
        {"a code in per-file-ignores", "[lint.per-file-ignores]\n\"a/**\" = [\"cdta\"]\n",
         "2: \"a/**\": no lint code, group or severity is named \"cdta\"; did you mean \"cdata\"?"},
        {"not TOML", "[lint]\nselect = [\"cdata\"\n", "2: "},
    };
    testing_files::ScratchDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case writes the same file name, so each one replaces the text of the case before.
        const std::string path = dir.write("sonalith.toml", c.text);
        try {
            readConfigFile(std::filesystem::u8path(path), "sonalith.toml");
            ADD_FAILURE() << "no error";
        } catch (const ConfigError& e) {
            // A prefix test, so a message may go on after the expected text. It starts with
            // "sonalith.toml:" and not the scratch path because the second argument of
            // readConfigFile is the name shown in errors.
            EXPECT_EQ(std::string(e.what()).rfind(std::string("sonalith.toml:") + c.error, 0), 0u)
                << e.what();
        }
    }
    const std::string path = dir.write(
        "sonalith.toml",
        "[lint]\nselect = [\"warning\"]\nignore = [\"cdata\"]\nfail-on = \"error\"\n"
        "own-elements = [\"meta\"]\nexclude = [\"generated/\"]\n\n[lint.per-file-ignores]\n"
        "\"legacy/**\" = [\"unknown-element\"]\n");
    const ConfigFile config = readConfigFile(std::filesystem::u8path(path), "sonalith.toml");
    // ASSERT, because the lines below dereference these settings and must not run if one is
    // absent.
    ASSERT_TRUE(config.select && config.failOn && config.ownElements && config.exclude);
    EXPECT_EQ(config.select->value, std::vector<std::string>{"warning"});
    EXPECT_EQ(config.select->line, 2u);
    EXPECT_EQ(config.failOn->value, Severity::kError);
    ASSERT_EQ(config.perFileIgnores.size(), 1u);
    EXPECT_EQ(config.perFileIgnores[0].glob, "legacy/**");
    EXPECT_EQ(config.perFileIgnores[0].line, 9u);
}

// A clean file with an element of the team's own, a cdata section and an
// unknown block, each a finding unless suppressed.
const std::string kFile =
    "<device_data>\n"
    "<xml_version value=\"1\"/>\n"
    "<constant><rate fs_48000=\"48000\"/></constant>\n"
    "<meta><author name=\"A\"/></meta>\n"
    "<endpoint type=\"spk\" operating_mode=\"st\" brand=\"B\" model=\"M\">\n"
    "<profile type=\"music\"><tuning-cp><eq value=\"1\"/></tuning-cp><extra/></profile>\n"
    "</endpoint>\n"
    "</device_data>\n";

// Inserts before the first occurrence in a copy of kFile. The text sought must occur there:
// otherwise find gives npos and insert throws std::out_of_range.
std::string withBefore(const std::string& before, const std::string& comment) {
    std::string text = kFile;
    text.insert(text.find(before), comment);
    return text;
}

// Keeps the order and any repeats of the findings, so comparing with a list also checks the order
// in which they are reported.
std::vector<std::string> codesOf(const std::vector<LintFinding>& findings) {
    std::vector<std::string> codes;
    for (const LintFinding& finding : findings)
        codes.emplace_back(codeInfo(finding.code).name);
    return codes;
}

TEST(LintSuppression, CommentsBeforeAnElementAndForTheFile) {
    EXPECT_EQ(codesOf(lintWith(kFile, {}).findings),
              (std::vector<std::string>{"unknown-element", "unknown-block"}));
    LintOptions own;
    // The team's own names cover both findings: <meta>, reported as unknown-element, and <extra>,
    // reported as unknown-block.
    own.ownElements = {"meta", "extra"};
    EXPECT_EQ(codesOf(lintWith(kFile, own).findings), std::vector<std::string>());

    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> reported;
        // Counts the findings silenced, not the comments: the bare ignore-file is one comment and
        // silences 2.
        std::size_t suppressed;
    };
    // Findings come in file order, so unused-suppression is first when its comment precedes <meta>
    // and last when it ends the file. The group over <endpoint> reaches <extra> inside it, while
    // <meta>, which stands earlier, is still reported. The checks after the loop use the first two
    // rows by index, so those must keep their places.
    const Case cases[] = {
        {"one code, the element after it",
         withBefore("<meta>", "<!-- sonalith: ignore unknown-element; our index -->"),
         {"unknown-block"},
         1},
        {"a code the element does not have: reported unused",
         withBefore("<meta>", "<!-- sonalith: ignore unknown-block -->"),
         {"unused-suppression", "unknown-element", "unknown-block"},
         0},
        {"several codes, one of them unused",
         withBefore("<meta>", "<!-- sonalith: ignore unknown-element, cdata -->"),
         {"unused-suppression", "unknown-block"},
         1},
        {"a group, over an element and all inside it",
         withBefore("<endpoint", "<!-- sonalith: ignore unknown-* -->"),
         {"unknown-element"},
         1},
        {"every code, for the file",
         withBefore("<device_data>", "<!-- sonalith: ignore-file -->\n"),
         {},
         2},
        {"one code for the file, from inside the root",
         withBefore("<meta>", "<!-- sonalith: ignore-file unknown-block -->"),
         {"unknown-element"},
         1},
        {"a code that is none",
         withBefore("<meta>", "<!-- sonalith: ignore unknown-elemnt -->"),
         {"unused-suppression", "unknown-element", "unknown-block"},
         0},
        {"no element after it",
         kFile + "<!-- sonalith: ignore unknown-element -->\n",
         {"unknown-element", "unknown-block", "unused-suppression"},
         0},
        {"an ordinary comment is none",
         withBefore("<meta>", "<!-- ignore unknown-element -->"),
         {"unknown-element", "unknown-block"},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each placement is one the reader takes: the host reads the file.
        EXPECT_FALSE(readDocument(c.text).failure);
        const LintOutcome outcome = lintWith(c.text, {});
        EXPECT_EQ(codesOf(outcome.findings), c.reported);
        EXPECT_EQ(outcome.suppressed.size(), c.suppressed);
    }
    const LintOutcome reasoned = lintWith(cases[0].text, {});
    ASSERT_EQ(reasoned.suppressed.size(), 1u);
    // The reason is the text after the ";" in the comment, without the blank that follows it.
    EXPECT_EQ(reasoned.suppressed[0].reason, "our index");
    // unused-suppression is a code like the others: ignored, it says nothing.
    LintOptions quiet;
    // This function takes the place of the default choice, so it has to turn the opt-in codes off
    // itself; otherwise they could add findings to the list expected below.
    quiet.enabled = [](LintCode code) {
        return code != LintCode::kUnusedSuppression && !codeInfo(code).optIn;
    };
    EXPECT_EQ(codesOf(lintWith(cases[1].text, quiet).findings),
              (std::vector<std::string>{"unknown-element", "unknown-block"}));
}

// Inside an element the reader takes a comment only before another element:
// one just before a close tag makes the file one the host refuses. The
// suppression there is refused with the reason, beside the parse error.
TEST(LintSuppression, OneJustBeforeACloseTagIsRefused) {
    // The second placement has a line break and blanks between comment and close tag, which do not
    // help: only an element after the comment would. The third shows that ignore-file, though it
    // needs no element to apply to, is bound by the same rule.
    const std::string placements[] = {
        withBefore("</profile>", "<!-- sonalith: ignore unknown-block -->"),
        withBefore("</endpoint>", "<!-- sonalith: ignore unknown-block -->\n  "),
        withBefore("</device_data>", "<!-- sonalith: ignore-file -->"),
    };
    for (const std::string& text : placements) {
        SCOPED_TRACE(text);
        EXPECT_TRUE(readDocument(text).failure);  // the reader refuses it
        const LintOutcome outcome = lintWith(text, {});
        // The list is exact: the unknown element and block of kFile are not reported once the file
        // fails to parse. ASSERT, because findings[0] is read next.
        ASSERT_EQ(codesOf(outcome.findings),
                  (std::vector<std::string>{"misplaced-suppression", "parse-error"}));
        // The offset is that of the comment's first character in the text as linted, with the
        // comment already inserted.
        EXPECT_EQ(*outcome.findings[0].offset, text.find("<!-- sonalith"));
        EXPECT_NE(outcome.findings[0].message.find("the host refuses the file"), std::string::npos);
    }
    // After the root's close tag a comment is passed over: the file opens.
    const std::string after = kFile + "<!-- sonalith: ignore-file unknown-block -->\n";
    EXPECT_FALSE(readDocument(after).failure);
    // ignore-file works from behind the root too: it silences the unknown-block that came before
    // it, and only that code.
    EXPECT_EQ(codesOf(lintWith(after, {}).findings), std::vector<std::string>{"unknown-element"});
}

}  // namespace
