// lint's fixes and related places: each fix, applied as lint gives it, makes
// the file say what the finding says was meant, which the library's own
// reading then confirms (the finding is gone, the host gets the value); and
// the related places name the constructs the message talks about.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lint/Lint.h"
#include "lint/LintCodes.h"

namespace {

using Sonalith::Tool::codeInfo;
using Sonalith::Tool::lintBytes;
using Sonalith::Tool::LintFinding;
using Sonalith::Tool::LintFix;

std::string head(const std::string& constants) {
    return "<device_data><xml_version value=\"1\"/><constant><rate fs_48000=\"48000\"/>" +
           constants +
           "</constant><endpoint type=\"s\" operating_mode=\"m\" brand=\"B\" model=\"M\">"
           "<profile type=\"p\">";
}
const std::string kTail = "</profile></endpoint></device_data>";

std::string applied(std::string text, const LintFix& fix) {
    // In offset order and apart, so applied from the last.
    for (std::size_t i = 1; i < fix.edits.size(); ++i)
        EXPECT_LE(fix.edits[i - 1].offset + fix.edits[i - 1].length, fix.edits[i].offset);
    for (auto edit = fix.edits.rbegin(); edit != fix.edits.rend(); ++edit)
        text.replace(edit->offset, edit->length, edit->text);
    return text;
}

const LintFinding* findingOf(const std::vector<LintFinding>& findings, const char* code) {
    for (const LintFinding& finding : findings) {
        if (std::string(codeInfo(finding.code).name) == code)
            return &finding;
    }
    return nullptr;
}

TEST(LintFixes, EachFixMendsWhatItsFindingSays) {
    struct Row {
        const char* name;
        const char* code;
        std::string text;
        std::string title;
        std::string fixed;  // a part of the fixed text
    };
    const std::string lift = "<lift gain=\"3\"/>";
    const std::vector<Row> rows = {
        {"an unquoted value", "unquoted-attribute",
         head(lift) + "<tuning-cp><a value=-6/></tuning-cp>" + kTail, "Quote the value",
         "<a value=\"-6\"/>"},
        {"an unquoted value with a quote inside", "unquoted-attribute",
         head(lift) + "<tuning-cp><a value=6\"/></tuning-cp>" + kTail, "Quote the value",
         "<a value='6\"'/>"},
        {"an apostrophe ends the value", "unquoted-attribute",
         head(lift) + "<tuning-cp><a value='it's on'/></tuning-cp>" + kTail,
         "Quote the value with \"", "<a value=\"it's on\"/>"},
        {"a misspelt block, close tag too", "unknown-block",
         head(lift) + "<tuning-cpp><a value=\"1\"/></tuning-cpp>" + kTail, "Rename to tuning-cp",
         "<tuning-cp><a value=\"1\"/></tuning-cp>"},
        {"a block in another case", "case-mismatch",
         head(lift) + "<Tuning-CP><a value=\"1\"/></Tuning-CP>" + kTail, "Rename to tuning-cp",
         "<tuning-cp><a value=\"1\"/></tuning-cp>"},
        {"a preset with a typo", "missing-constant",
         head(lift) + "<tuning-cp><a preset=\"lifd\"/></tuning-cp>" + kTail, "Use constant lift",
         "<a preset=\"lift\"/>"},
        {"a value after another attribute", "entry-without-value",
         head(lift) + "<tuning-cp><a note=\"x\"\tvalue=\"1\"/></tuning-cp>" + kTail,
         "Put value first", "<a value=\"1\" note=\"x\"/>"},
        {"a preset after two others", "entry-without-value",
         head(lift) + "<tuning-cp><a x=\"1\" y=\"2\" preset=\"lift\"/></tuning-cp>" + kTail,
         "Put preset first", "<a preset=\"lift\" x=\"1\" y=\"2\"/>"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::vector<LintFinding> findings = lintBytes(row.text);
        const LintFinding* finding = findingOf(findings, row.code);
        ASSERT_NE(finding, nullptr);
        ASSERT_EQ(finding->fixes.size(), 1u);
        EXPECT_EQ(finding->fixes[0].title, row.title);
        const std::string fixed = applied(row.text, finding->fixes[0]);
        EXPECT_NE(fixed.find(row.fixed), std::string::npos) << fixed;
        EXPECT_EQ(findingOf(lintBytes(fixed), row.code), nullptr) << fixed;
    }
}

// No fix where lint is not sure of one: a suggestion it cannot make, a value
// that holds both quotes.
TEST(LintFixes, NoneWhereNotSure) {
    const std::vector<std::string> texts = {
        head("") + "<tuning-cp><a preset=\"zzzzzz\"/></tuning-cp>" + kTail,
        head("") + "<tuning-cp><a value=6\"'/></tuning-cp>" + kTail,
        head("") + "<tuning-cp><a note=\"x\"/></tuning-cp>" + kTail,
        head("") + "<blocks/>" + kTail,
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        const std::vector<LintFinding> findings = lintBytes(text);
        EXPECT_FALSE(findings.empty());
        for (const LintFinding& finding : findings)
            EXPECT_TRUE(finding.fixes.empty()) << codeInfo(finding.code).name;
    }
}

// Every finding spans its construct, and the related places name the first
// of what is given again.
TEST(LintFixes, SpansAndRelatedPlaces) {
    const std::string first = "<k gain=\"1\"/>";
    const std::string text = head(first + "<k gain=\"2\"/>") +
                             "<tuning-cp><a value=\"1\" value=\"2\"/></tuning-cp>" +
                             "<tuning-cp/>" + kTail;
    const std::vector<LintFinding> findings = lintBytes(text);
    struct Row {
        const char* code;
        std::string spanned;
        std::string related;
    };
    const std::vector<Row> rows = {
        {"constant-redefined", "<k gain=\"2\"/>", first},
        {"duplicate-attribute", "value=\"2\"", "value=\"1\""},
        {"duplicate-section", "<tuning-cp/>", "<tuning-cp>"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.code);
        const LintFinding* finding = findingOf(findings, row.code);
        ASSERT_NE(finding, nullptr);
        EXPECT_EQ(text.substr(*finding->offset, finding->length), row.spanned);
        ASSERT_EQ(finding->related.size(), 1u);
        EXPECT_EQ(text.substr(finding->related[0].offset, finding->related[0].length), row.related);
    }
    for (const LintFinding& finding : findings) {
        EXPECT_GT(finding.length, 0u) << codeInfo(finding.code).name;
        EXPECT_LE(*finding.offset + finding.length, text.size());
    }
}

}  // namespace

namespace {

// A file being typed: the finding stands at the mistake, names what it leaves
// open, and its fix makes the file open as meant.
TEST(LintFixes, AHalfTypedFileAtItsCause) {
    struct Row {
        const char* name;
        std::string typed;  // inside the block, before its close tag
        std::string at;     // the finding's first bytes
        std::string fixed;  // a part of the fixed text; empty where no fix
    };
    const std::vector<Row> rows = {
        {"a start tag without its end", "<bass value=\"1\"\n", "<bass", "<bass value=\"1\"/>"},
        {"a tag name half typed", "<tun\n", "<tun", "<tun/>"},
        {"a quote left open to the end", "<bass preset=\"\n", "preset", ""},
        {"a closing quote left out above another element",
         "<bass value=\"off/>\n<treble value=\"80\"/>\n", "value=\"off", "<bass value=\"off\"/>"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string text = head("<lift gain=\"3\"/>") + "<tuning-cp><a value=\"1\"/>\n" +
                                 row.typed + "</tuning-cp>" + kTail;
        const std::vector<LintFinding> findings = lintBytes(text);
        ASSERT_FALSE(findings.empty());
        // One mistake, one finding (beside those of the clean file, none).
        ASSERT_EQ(findings.size(), 1u) << findings[1].message;
        const LintFinding& finding = findings[0];
        EXPECT_EQ(text.substr(*finding.offset, row.at.size()), row.at) << finding.message;
        if (std::string(codeInfo(finding.code).name) == "parse-error") {
            ASSERT_FALSE(finding.related.empty());
            EXPECT_EQ(finding.related.back().message, "the element it leaves open");
            EXPECT_EQ(text.substr(finding.related.back().offset, 10), "<tuning-cp");
        }
        if (row.fixed.empty()) {
            EXPECT_TRUE(finding.fixes.empty());
            continue;
        }
        ASSERT_EQ(finding.fixes.size(), 1u);
        const std::string fixed = applied(text, finding.fixes[0]);
        EXPECT_NE(fixed.find(row.fixed), std::string::npos) << fixed;
        for (const LintFinding& after : lintBytes(fixed)) {
            const std::string code = codeInfo(after.code).name;
            EXPECT_TRUE(code == "unknown-block" || code == "entry-without-value") << after.message;
        }
    }
}

}  // namespace
