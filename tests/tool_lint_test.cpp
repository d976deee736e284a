// lint's findings: every code on a fixture that shows it, at the line and
// column of the construct, and nothing on clean files; parse-error exactly
// where the library's OpenTuningFile gives null.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "DenseDocuments.h"
#include "InterfaceSupport.h"
#include "lint/Lint.h"
#include "lint/LintCodes.h"
#include "source/Document.h"

namespace {

using namespace std::string_literals;
using Sonalith::Tool::codeInfo;
using Sonalith::Tool::LineIndex;
using Sonalith::Tool::lintBytes;
using Sonalith::Tool::LintCode;
using Sonalith::Tool::LintFinding;
using Sonalith::Tool::lintWith;

// One finding as the tests compare it: a position counted from 1 and the name of its code. The
// code is held as text rather than as a LintCode because RelatedPlaces also puts the word
// "related" there, which is no code of lint's.
struct Row {
    std::size_t line, column;
    std::string code;
    // Line, column and code must all agree. EXPECT_EQ on vectors of rows and the std::find in
    // RelatedPlaces both rely on this operator, so a member added to Row has to be compared here
    // or a difference in it goes unnoticed.
    bool operator==(const Row& o) const {
        return line == o.line && column == o.column && code == o.code;
    }
};

// GoogleTest finds this by argument-dependent lookup and uses it to print the rows of a failed
// comparison, for example "4:29 unquoted-attribute". Without it a failure would show the raw bytes
// of the structs.
std::ostream& operator<<(std::ostream& out, const Row& row) {
    return out << row.line << ":" << row.column << " " << row.code;
}

// Every code, the opt-in ones too.
std::vector<LintFinding> allFindings(const std::string& document) {
    // The stop callback answers false each time, so the run completes and the result holds a list.
    // The dereference depends on that: a callback that could answer true would need a check first.
    // The second callback accepts each code it is asked about.
    return *lintBytes(
        document, [] { return false; }, [](const Sonalith::Tool::LintCodeInfo&) { return true; });
}

// Lints the document with the full set of codes and turns each offset into a line and column. The
// rows keep the order in which lint gave the findings and are not sorted here, so a comparison
// with this result also tests that order.
std::vector<Row> rowsOf(const std::string& document, std::vector<LintFinding>* findings = nullptr) {
    Sonalith::Tool::LintOptions every;  // every code, the opt-in ones too
    every.enabled = [](LintCode) { return true; };
    const std::vector<LintFinding> found = lintWith(document, every).findings;
    // Built from the same bytes that were linted, since offsets only have a meaning in that text.
    // One index serves the lookups of the whole loop.
    const LineIndex lines(document);
    std::vector<Row> rows;
    for (const LintFinding& finding : found) {
        // A finding without an offset is shown at offset 0, which is 1:1. A fixture that expects
        // such a finding therefore has its marker in front of its first byte.
        const auto position = lines.at(finding.offset.value_or(0));
        rows.push_back({position.line, position.column, codeInfo(finding.code).name});
    }
    // Hands back the findings behind the rows, in the same order, for a caller that also looks at
    // the messages. By default the pointer is null and nothing is copied.
    if (findings)
        *findings = found;
    return rows;
}

// A small clean tuning file, one part per line, so that a case changes a line.
const char* const kClean[] = {
    "<device_data>",
    "<xml_version value=\"1\"/>",
    "<constant><rate fs_48000=\"48000\"/><low target=\"-6\"/></constant>",
    "<setting><volume value=\"20\"/></setting>",
    "<endpoint type=\"spk\" operating_mode=\"st\" brand=\"B\" model=\"M\">",
    "<profile type=\"music\"><tuning-cp><eq value=\"1\"/><bass preset=\"low\"/></tuning-cp>"
    "<tuning-vlldp><v value=\"2\"/></tuning-vlldp></profile>",
    "</endpoint>",
    "</device_data>",
};

// A fixture marks each finding it expects in its own text: ⟦CODE⟧ stands just
// before the byte where the finding of that code stands, as lint gives it
// (several at one byte in the order of the code table). The markers are taken
// out before lint reads the text; nothing else in a fixture is written
// with ⟦ or ⟧.
struct Marked {
    // The text without its markers, which is what lint gets to read. Offsets and positions refer
    // to this text and not to the marked one, whose markers would shift them.
    std::string document;
    std::vector<Row> rows;  // in document order
};

// Copies the text piece by piece, leaving out each marker and noting how long the copy was when
// the marker stood there. With "ab⟦x⟧c" the copy is "ab" at the marker, so the mark gets offset 2,
// the document becomes "abc" and the row is 1:3 with code "x". Positions are worked out last, when
// the document is complete.
Marked unmarked(const std::string& text) {
    // The brackets take several bytes each in UTF-8, so the code below steps over them by size()
    // and not by 1. These strings must have the same encoding as the brackets typed in the
    // fixtures, or no marker would be found.
    static const std::string kOpen = "\u27e6", kClose = "\u27e7";
    std::string document;
    // Offsets into the stripped document, each with the code named there. They can't be turned
    // into lines yet, because the index needs the finished text.
    std::vector<std::pair<std::size_t, std::string>> marks;
    // Start of the part of the text that has not been copied yet. It moves past each marker, so
    // that part never begins inside one.
    std::size_t from = 0;
    for (std::size_t open = text.find(kOpen); open != std::string::npos;
         open = text.find(kOpen, from)) {
        // The first closing bracket after the opening one ends the marker, so markers can stand
        // side by side but not inside each other.
        const std::size_t close = text.find(kClose, open);
        if (close == std::string::npos) {
            // ADD_FAILURE records the failure and goes on, so the loop is left by hand. The rest
            // of the text, unclosed marker included, then goes into the document, and the test
            // that called this has failed already.
            ADD_FAILURE() << "a marker without its end: " << text;
            break;
        }
        // The text before the marker must be appended before document.size() is read, as that size
        // is the offset of the byte after the marker. For two markers in a row the piece between
        // them is empty, so both get the same offset and keep the order in which they are written.
        document += text.substr(from, open - from);
        marks.emplace_back(document.size(),
                           text.substr(open + kOpen.size(), close - open - kOpen.size()));
        // Continues behind the closing bracket, which keeps the marker out of the document.
        from = close + kClose.size();
    }
    // Whatever follows the last marker, or the whole text where there is none: an unmarked fixture
    // passes through unchanged and expects no rows.
    document += text.substr(from);
    // Indexes the stripped document, as rowsOf() does, so expected and actual positions come from
    // the same counting. A mistake in LineIndex would cancel out here, which is why
    // LinesAsAnEditorCountsThem checks it against written-out positions.
    const LineIndex lines(document);
    std::vector<Row> rows;
    for (const auto& [offset, code] : marks)
        rows.push_back({lines.at(offset).line, lines.at(offset).column, code});
    return {document, rows};
}

// kClean with lines (from 1) replaced, each text may hold several lines.
std::string cleanWith(const std::vector<std::pair<std::size_t, std::string>>& lines) {
    std::string document;
    for (std::size_t i = 0; i < std::size(kClean); ++i) {
        // The numbers count parts of kClean from 1 and not lines of the result, so a replacement
        // of several lines does not change the numbers used for later parts. A number that names
        // no part is ignored without a word, and of two entries for one part the first is taken.
        const auto replaced = std::find_if(lines.begin(), lines.end(),
                                           [&](const auto& line) { return line.first == i + 1; });
        document += (replaced != lines.end() ? replaced->second : std::string(kClean[i])) + "\n";
    }
    return document;
}

// kClean with line n (from 1) replaced by text, which may hold several lines.
std::string cleanWith(std::size_t n = 0, const std::string& text = "") {
    // The default n of 0 matches no part, since those count from 1, so cleanWith() without
    // arguments gives the clean file as it stands.
    return cleanWith({{n, text}});
}

// One fixture of the table and the name under which SCOPED_TRACE reports it when a check fails.
struct LintCase {
    const char* name;
    // The markers are the complete expectation: a finding without a marker fails the case just as
    // a marker without a finding does. A fixture without markers states that lint stays silent.
    std::string marked;  // the fixture with its findings marked
};

std::vector<LintCase> lintCases() {
    return {
        {"parse error: a comment followed by the close tag",
         "<device_data>\n  <setting>\n    <a value=\"1\"/>\n    <!-- old -->\n  "
         "<⟦parse-error⟧/setting>\n"
         "</device_data>\n"},
        {"parse error: an empty file", "⟦parse-error⟧"},
        {"parse error: a comment inside a start tag, at its <!--",
         "<device_data>\n  <setting>\n    <a ⟦parse-error⟧<!-- x --> value=\"1\"/>\n  "
         "</setting>\n</device_data>\n"},
        {"a suppression just before a close tag, where the reader takes no comment",
         "<device_data>\n  <setting>\n    <a value=\"1\"/>\n    "
         "⟦misplaced-suppression⟧<!-- sonalith: ignore cdata -->\n  <⟦parse-error⟧/setting>\n"
         "</device_data>\n"},
        {"suppressions that suppress nothing",
         cleanWith({{2,
                     "⟦unused-suppression⟧<!-- sonalith: ignore cdata -->"
                     "<xml_version value=\"1\"/>"},
                    {4,
                     "⟦unused-suppression⟧<!-- sonalith: ignroe -->"
                     "<setting><volume value=\"20\"/></setting>"}})},
        {"unquoted value and a name without value",
         cleanWith(4,
                   "<setting><volume value=\"20\" ⟦unquoted-attribute⟧enabled/>"
                   "⟦setting-without-value⟧<mute ⟦unquoted-attribute⟧target=-6/></setting>")},
        {"text after the first child",
         cleanWith(4,
                   "<setting>kept<volume value=\"20\"/>  ⟦text-after-child⟧stray\n  words "
                   "<b value=\"1\"/></setting>")},
        {"text after a comment",
         cleanWith(4,
                   "<setting><!-- c --> ⟦text-after-child⟧lost <volume value=\"20\"/></setting>")},
        {"element after the root",
         cleanWith(8, "</device_data>\n<!-- end -->\n  ⟦content-after-root⟧<extra/>")},
        {"text after the root", cleanWith(8, "</device_data> ⟦content-after-root⟧trailing")},
        {"a comment that ends early brings elements back",
         cleanWith(4,
                   "<setting><volume value=\"20\"/>\n⟦early-end⟧<!-- <mute value=\"on\"/> "
                   "<boost value=\"12\"/> -->\n</setting>")},
        {"an unquoted value is one mistake, not also a missing value",
         cleanWith({{4, "<setting><mute ⟦unquoted-attribute⟧value=1/></setting>"},
                    {6,
                     "<profile type=\"music\"><tuning-cp><eq value=\"1\"/><bass "
                     "preset=\"low\"/><pregain ⟦unquoted-attribute⟧value=-2.5/></tuning-cp>"
                     "<tuning-vlldp><v value=\"2\"/></tuning-vlldp></profile>"}})},
        {"a CR alone, outside values only",
         cleanWith(
             4, "<setting>⟦lone-cr⟧\r\r<volume ⟦line-break-in-value⟧value=\"2\r0\"/></setting>")},
        {"a declaration with an internal subset ends early",
         "⟦declaration-subset⟧<!DOCTYPE device_data [ <!ENTITY a \"b\"> ]>\n" + cleanWith()},
        {"CDATA",
         cleanWith(4, "<setting>⟦cdata⟧<![CDATA[ volume=20 ]]><volume value=\"20\"/></setting>")},
        {"CDATA holding '>' before an element loses nothing",
         cleanWith(4, "<setting>⟦cdata⟧<![CDATA[ a > b ]]><volume value=\"20\"/></setting>")},
        {"a comment holding '>' whose rest is passed over is no finding",
         cleanWith(4, "<setting><!-- gain > 3 dB clips --><volume value=\"20\"/></setting>")},
        {"entity references where no host reads them, and in a value a host gets",
         cleanWith(
             4,
             "<setting><volume ⟦entity-in-value⟧value=\"a&amp;b\" "
             "⟦entity-reference⟧note=\"&lt;\">⟦entity-reference⟧x &#10; y</volume></setting>")},
        {"an entry's second value source",
         cleanWith(6,
                   "<profile type=\"music\"><tuning-cp><eq value=\"1\" "
                   "⟦second-value-source⟧preset=\"low\"/><bass preset=\"low\" unit=\"dB\" "
                   "⟦second-value-source⟧value=\"7\"/></tuning-cp></profile>")},
        {"character references in a criterion and a DOCTYPE entity in the brand",
         "⟦declaration-subset⟧<!DOCTYPE device_data [ <!ENTITY vendor \"B\"> ]>\n" +
             cleanWith(5,
                       "<endpoint ⟦entity-in-value⟧type=\"sp&#x6B;\" operating_mode=\"st\" "
                       "⟦entity-in-value⟧brand=\"&vendor;\" model=\"M\">")},
        {"tabs inside a value and a criterion",
         cleanWith({{4, "<setting><volume ⟦tab-in-value⟧value=\"2\t0\"/></setting>"},
                    {5,
                     "<endpoint type=\"spk\" ⟦tab-in-value⟧operating_mode=\"s\tt\" brand=\"B\" "
                     "model=\"M\">"}})},
        {"a line break inside a criterion",
         cleanWith(5,
                   "<endpoint type=\"spk\" ⟦line-break-in-value⟧operating_mode=\"s\r\n  t\" "
                   "brand=\"B\" model=\"M\">")},
        {"a NUL in a sub-entry's name and in a setting's",
         cleanWith({{4, "<setting>⟦nul-in-name⟧<vol\0ume value=\"20\"/></setting>"s},
                    {6,
                     "<profile type=\"music\"><tuning-cp><gate>⟦nul-in-name⟧<hold\0 value=\"50\"/>"
                     "</gate></tuning-cp></profile>"s}})},
        {"bytes that are not UTF-8 in names and values a host gets",
         cleanWith({{4, "<setting><mode ⟦invalid-utf8⟧value=\"manual\xFC\"/></setting>"},
                    {5,
                     "<endpoint type=\"spk\" operating_mode=\"st\" ⟦invalid-utf8⟧brand=\"B\xC3\" "
                     "model=\"M\">"},
                    {6,
                     "<profile type=\"music\"><tuning-cp>⟦invalid-utf8⟧<st\xE4rke value=\"6\"/>"
                     "</tuning-cp></profile>"}})},
        {"an encoding other than UTF-8 declared",
         "<?xml version=\"1.0\" ⟦encoding-declaration⟧encoding=\"ISO-8859-1\"?>\n" +
             cleanWith(4, "<setting><greeting ⟦invalid-utf8⟧value=\"caf\xE9\"/></setting>")},
        {"an encoding other than UTF-8 declared, and every byte ASCII",
         "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n" + cleanWith()},
        {"no white space between attributes",
         cleanWith(4,
                   "<setting><volume value=\"20\"⟦xml-attribute-spacing⟧unit=\"dB\"/></setting>")},
        {"hyphens in comments, after the root too",
         cleanWith(
             {{4,
               "<setting>⟦xml-comment-hyphens⟧<!-- old -- new --><volume value=\"20\"/></setting>"},
              {8, "</device_data>\n⟦xml-comment-hyphens⟧<!-- end --->"}})},
        {"a raw '&' and a raw '<' in values",
         cleanWith(4,
                   "<setting><brand ⟦xml-raw-ampersand⟧value=\"Hale&Pike\"/><note "
                   "⟦xml-raw-less-than⟧value=\"boost <3 dB\"/></setting>")},
        {"a NUL and Latin-1 in comments",
         cleanWith(4,
                   "<setting><!-- saved⟦xml-control-byte⟧\0 --><!-- f⟦xml-not-utf8⟧\xFCr Bass -->"
                   "<volume value=\"20\"/></setting>"s)},
        {"another root", "⟦not-device-data⟧<other>\n<endpoint/>\n</other>\n"},
        {"no xml_version",
         cleanWith({{1, "⟦no-format-version⟧<device_data>"}, {2, "<!-- none -->"}})},
        {"xml_version without value",
         cleanWith(2, "⟦no-format-version⟧<xml_version>2.1</xml_version>")},
        {"first endpoint without brand",
         cleanWith(5,
                   "⟦no-brand-model⟧⟦endpoint-missing-attribute⟧<endpoint type=\"spk\" "
                   "operating_mode=\"st\" model=\"M\">")},
        {"no fs_48000", cleanWith(3, "⟦no-frequency⟧<constant><low target=\"-6\"/></constant>")},
        {"preset naming no constant",
         cleanWith(6,
                   "<profile type=\"music\"><tuning-cp><eq ⟦missing-constant⟧preset=\"lo\"/>"
                   "</tuning-cp></profile>")},
        {"endpoint without operating_mode",
         cleanWith(7,
                   "</endpoint>\n⟦endpoint-missing-attribute⟧<endpoint type=\"hp\" brand=\"B\" "
                   "model=\"H\"><profile type=\"p\"/></endpoint>")},
        {"profile without type",
         cleanWith(7, "⟦profile-missing-type⟧<profile><tuning-cp/></profile>\n</endpoint>")},
        {"second profile of a type in one endpoint",
         cleanWith(7, "⟦unreachable-profile⟧<profile type=\"music\"/>\n</endpoint>")},
        {"same profile in an endpoint with the same attributes",
         cleanWith(7,
                   "</endpoint>\n<endpoint model=\"M\" brand=\"B\" operating_mode=\"st\" "
                   "type=\"spk\">\n⟦unreachable-profile⟧<profile type=\"music\"/>\n</endpoint>")},
        {"a profile shadowed through an empty operating_mode",
         cleanWith(7,
                   "</endpoint>\n<endpoint type=\"spk\" operating_mode=\"\" brand=\"B\" "
                   "model=\"M\">⟦unreachable-profile⟧<profile type=\"music\"/>\n</endpoint>")},
        {"unknown element under the root",
         cleanWith(4, "⟦unknown-element⟧<settings><volume value=\"20\"/></settings>")},
        {"unknown element in an endpoint",
         cleanWith(7, "⟦unknown-element⟧<profle type=\"x\"/>\n</endpoint>")},
        {"unknown block",
         cleanWith(6,
                   "<profile type=\"music\">⟦unknown-block⟧<tuning_cp><eq value=\"1\"/>"
                   "</tuning_cp></profile>")},
        {"second setting",
         cleanWith(4, "<setting/>⟦duplicate-section⟧<setting><volume value=\"20\"/></setting>")},
        {"second tuning-cp",
         cleanWith(6,
                   "<profile type=\"music\"><tuning-cp/>⟦duplicate-section⟧<tuning-cp>"
                   "<eq value=\"1\"/></tuning-cp></profile>")},
        {"second attribute of a name",
         cleanWith(4,
                   "<setting><volume value=\"20\" ⟦duplicate-attribute⟧value=\"30\"/></setting>")},
        {"entries without a value",
         cleanWith(6,
                   "<profile type=\"music\"><tuning-cp>⟦entry-without-value⟧<eq level=\"1\" "
                   "value=\"2\"/>⟦entry-without-value⟧<off/><c><x value=\"1\"/>"
                   "⟦entry-without-value⟧<y/></c></tuning-cp></profile>")},
        {"setting without value",
         cleanWith(4,
                   "<setting>⟦setting-without-value⟧<volume ⟦unknown-attribute⟧val=\"20\"/>"
                   "</setting>")},
        {"attributes named like read ones, beside them or not",
         cleanWith({{2, "<xml_version ⟦unknown-attribute⟧Value=\"2\" value=\"1\"/>"},
                    {5,
                     "⟦endpoint-missing-attribute⟧<endpoint ⟦unknown-attribute⟧tpye=\"spk\" "
                     "operating_mode=\"st\" brand=\"B\" model=\"M\">"}})},
        {"constant without value",
         cleanWith(3,
                   "<constant><rate fs_48000=\"48000\"/><low target=\"-6\"/>"
                   "⟦constant-without-value⟧<loud/></constant>")},
        {"constant defined again, frequency too",
         cleanWith(3,
                   "<constant><rate fs_48000=\"48000\"/><low target=\"-6\"/>\n"
                   "⟦constant-redefined⟧<low gain=\"-3\"/>⟦constant-redefined⟧<rate2 "
                   "fs_48000=\"44100\"/></constant>")},
        {"line break in values",
         cleanWith(4, "<setting><volume ⟦line-break-in-value⟧value=\"2\n0\"/></setting>")},
        {"line break in a constant a preset names",
         cleanWith(3,
                   "<constant><rate fs_48000=\"48000\"/><low ⟦line-break-in-value⟧target=\"-6"
                   "\r\n\"/></constant>")},
        {"line break in a constant nothing takes",
         cleanWith(3,
                   "<constant><rate fs_48000=\"48000\"/><low target=\"-6\"/><old target=\"\n\"/>"
                   "</constant>")},
        {"NUL in the frequency",
         cleanWith(3,
                   "<constant><rate ⟦nul-in-value⟧fs_48000=\"48\0\"/><low target=\"-6\"/>"
                   "</constant>"s)},
        {"NUL in values",
         cleanWith(4, "<setting><volume ⟦nul-in-value⟧value=\"2\0\"/></setting>"s)},
        {"NUL in a criterion", cleanWith(6, "<profile ⟦nul-in-value⟧type=\"mu\0sic\"/>"s)},
        {"a setting given twice, and a third time",
         cleanWith(4,
                   "<setting><volume value=\"20\"/><mute value=\"0\"/>⟦duplicate-setting⟧"
                   "<volume "
                   "value=\"30\"/>⟦setting-without-value⟧⟦duplicate-setting⟧<volume/></setting>")},
        {"separators of the host's lines in names, and a bracket in an item's value",
         cleanWith(
             {{4,
               "<setting>⟦separator-in-name⟧<volu=me value=\"20\"/><a:b value=\"1\"/>"
               "</setting>"},
              {6,
               "<profile type=\"music\"><tuning-cp><eq value=\"1\"/><g>"
               "⟦separator-in-name⟧<lo]w value=\"80\"/>⟦separator-in-name⟧<x:y:z value=\"1\"/>"
               "<hi ⟦separator-in-name⟧value=\"8]k\"/></g>⟦separator-in-name⟧<c=d>"
               "<a value=\"1\"/></c=d></tuning-cp></profile>"}})},
        {"an entry given twice in a block, an item twice in an entry, a name twice in two blocks",
         cleanWith(6,
                   "<profile type=\"music\"><tuning-cp><eq value=\"1\"/><bass preset=\"low\"/>"
                   "⟦duplicate-entry⟧<eq value=\"2\"/><g><a value=\"1\"/>⟦duplicate-entry⟧"
                   "<a value=\"2\"/></g>⟦duplicate-entry⟧<g><b value=\"3\"/></g></tuning-cp>"
                   "<tuning-vlldp><eq value=\"2\"/></tuning-vlldp></profile>")},
        {"white space at the ends of values that reach the host",
         cleanWith({{2, "<xml_version ⟦white-space-around-value⟧value=\"2.1 \"/>"},
                    {3,
                     "<constant><rate fs_48000=\"48000\"/><low "
                     "⟦white-space-around-value⟧target=\"\t-6\"/></constant>"},
                    {4, "<setting><volume ⟦white-space-around-value⟧value=\" 20 \"/></setting>"},
                    {6,
                     "<profile type=\"music\"><tuning-cp><eq ⟦white-space-around-value⟧"
                     "value=\" 1\"/><bass preset=\"low\"/></tuning-cp></profile>"}})},
        {"white space at the ends of criteria",
         cleanWith({{5,
                     "<endpoint type=\"spk\" ⟦white-space-around-value⟧operating_mode=\"st \" "
                     "⟦line-break-in-value⟧⟦white-space-around-value⟧brand=\"\nB\" model=\"M\">"},
                    {6,
                     "<profile ⟦white-space-around-value⟧type=\" music\"><tuning-cp>"
                     "<eq value=\"1\"/></tuning-cp></profile>"}})},
        {"white space at the ends of a preset",
         cleanWith(6,
                   "<profile type=\"music\"><tuning-cp><eq value=\"1\"/><bass "
                   "⟦missing-constant⟧⟦white-space-around-value⟧preset=\"low \"/></tuning-cp>"
                   "</profile>")},
        {"white space inside a value is no finding",
         cleanWith(4, "<setting><volume value=\"2 0\"/><mode value=\"\"/></setting>")},
        {"an entry with children and a value or preset of its own",
         cleanWith(6,
                   "<profile type=\"music\"><tuning-cp><eq ⟦ignored-entry-value⟧value=\"5\">"
                   "<f value=\"80\"/></eq><c unit=\"dB\" ⟦ignored-entry-value⟧preset=\"low\">"
                   "<g value=\"1\"/></c></tuning-cp></profile>")},
        {"a block name unlike tuning-vlldp only in case",
         cleanWith(6,
                   "<profile type=\"music\"><tuning-cp><eq value=\"1\"/></tuning-cp>"
                   "⟦case-mismatch⟧<tuning-VLLDP><v value=\"2\"/></tuning-VLLDP></profile>")},
        {"endpoint and profile values unlike others only in case",
         cleanWith(7,
                   "</endpoint>\n<endpoint type=\"spk\" ⟦case-mismatch⟧operating_mode=\"ST\" "
                   "brand=\"B\" model=\"M2\"><profile ⟦case-mismatch⟧type=\"Music\"/>"
                   "<profile type=\"music\"/></endpoint>\n<endpoint ⟦case-mismatch⟧type=\"Spk\" "
                   "operating_mode=\"st\" brand=\"B\" ⟦case-mismatch⟧model=\"m2\"/>")},
    };
}

// Runs each fixture with the opt-in codes on and compares the complete list of rows, order
// included. This is what proves the markers true, and EveryCodeHasACase builds on it.
TEST(ToolLint, EveryCodeAtItsPosition) {
    for (const LintCase& c : lintCases()) {
        SCOPED_TRACE(c.name);
        // Kept in a variable because both halves are needed: the document as input and the rows as
        // the expected result.
        const Marked fixture = unmarked(c.marked);
        std::vector<LintFinding> findings;
        // On a mismatch the marked text is printed too, as the bare rows don't show which
        // construct they point at.
        EXPECT_EQ(rowsOf(fixture.document, &findings), fixture.rows) << c.marked;
        // The wording is not compared here, only that there is some; MessagesSayWhatTheHostGets
        // holds exact texts for chosen cases.
        for (const LintFinding& finding : findings)
            EXPECT_FALSE(finding.message.empty());
    }
}

// By default a run leaves out the opt-in codes and nothing else.
TEST(ToolLint, OptInCodesRunOnlyWhenSelected) {
    // Reuses the fixtures as input only and ignores what their markers say. The expected list is
    // the full run with the opt-in findings filtered out, so the test needs no second table of
    // results.
    for (const LintCase& c : lintCases()) {
        SCOPED_TRACE(c.name);
        const std::string document = unmarked(c.marked).document;
        // Each entry is the code's name, a space and the message. Equal lists thus mean the same
        // findings in the same order with the same wording, so switching on opt-in codes may not
        // alter what the others say.
        std::vector<std::string> selected, byDefault;
        for (const LintFinding& f : allFindings(document)) {
            // The parentheses make the right-hand side a std::string first, so the sum also works
            // where the name is a plain character pointer.
            if (!codeInfo(f.code).optIn)
                selected.push_back(codeInfo(f.code).name + (" " + f.message));
        }
        // The call without callbacks is the default run under test: it returns the list itself,
        // with no stop to allow for and no choice of codes.
        for (const LintFinding& f : lintBytes(document))
            byDefault.push_back(codeInfo(f.code).name + (" " + f.message));
        EXPECT_EQ(byDefault, selected);
    }
    // Checks the code table itself: an opt-in code has a name beginning with "xml-" and the
    // severity of a note.
    std::size_t optIn = 0;
    for (const auto& code : Sonalith::Tool::lintCodes()) {
        if (code.optIn) {
            ++optIn;
            // With 0 as the start position rfind can only match at the very beginning, so the
            // result is 0 exactly when the name starts with "xml-" and npos otherwise.
            EXPECT_EQ(std::string(code.name).rfind("xml-", 0), 0u) << code.name;
            EXPECT_EQ(code.severity, Sonalith::Tool::Severity::kNote) << code.name;
        }
    }
    // Pins the number of opt-in codes, so that a code made opt-in by accident shows up. A new one
    // needs this number raised and, for EveryCodeHasACase, a marked fixture.
    EXPECT_EQ(optIn, 6u);
}

// A finding's first fix, applied, gives the file meant, which that code no
// longer finds anything in.
TEST(ToolLint, FixesWriteWhatWasMeant) {
    // A document, the text expected after the edits, and the code whose first finding supplies
    // them.
    struct FixCase {
        const char* name;
        // The two texts are compared byte for byte, so anything the edits touch beyond the
        // construct shows as a difference.
        std::string document, fixed;
        LintCode code;
    };
    // Stands in front of both the document and the expected text in the case that uses it: the
    // edit replaces the reference by "B" and leaves the declaration alone.
    const std::string doctype = "<!DOCTYPE device_data [ <!ENTITY vendor \"B\"> ]>\n";
    // The expected texts show how far the edits go. A reference becomes its character, as
    // "sp&#x6B;" turns into "spk" because 0x6B is "k". Each tab becomes one space. For the
    // ISO-8859-1 file the declared name and the byte 0xE9, which becomes the two bytes C3 A9,
    // change together, and a NUL in an element's name is taken out of the start tag and the close
    // tag alike.
    const FixCase cases[] = {
        {"a character reference in a criterion",
         cleanWith(5, "<endpoint type=\"sp&#x6B;\" operating_mode=\"st\" brand=\"B\" model=\"M\">"),
         cleanWith(), LintCode::kEntityInValue},
        {"a DOCTYPE entity in the brand",
         doctype + cleanWith(5,
                             "<endpoint type=\"spk\" operating_mode=\"st\" brand=\"&vendor;\" "
                             "model=\"M\">"),
         doctype + cleanWith(), LintCode::kEntityInValue},
        {"predefined entities in a setting",
         cleanWith(4, "<setting><volume value=\"&lt;2&gt;\"/></setting>"),
         cleanWith(4, "<setting><volume value=\"<2>\"/></setting>"), LintCode::kEntityInValue},
        {"tabs inside a setting", cleanWith(4, "<setting><volume value=\"2\t0\t1\"/></setting>"),
         cleanWith(4, "<setting><volume value=\"2 0 1\"/></setting>"), LintCode::kTabInValue},
        {"an ISO-8859-1 file",
         "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n" +
             cleanWith(4, "<setting><greeting value=\"caf\xE9\"/></setting>"),
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" +
             cleanWith(4, "<setting><greeting value=\"caf\xC3\xA9\"/></setting>"),
         LintCode::kEncodingDeclaration},
        {"a NUL in a composite entry's name, in both its tags",
         cleanWith(6,
                   "<profile type=\"music\"><tuning-cp><ga\0te><hold value=\"50\"/></ga\0te>"
                   "</tuning-cp></profile>"s),
         cleanWith(6,
                   "<profile type=\"music\"><tuning-cp><gate><hold value=\"50\"/></gate>"
                   "</tuning-cp></profile>"),
         LintCode::kNulInName},
        {"a misspelt attribute",
         cleanWith(5, "<endpoint tpye=\"spk\" operating_mode=\"st\" brand=\"B\" model=\"M\">"),
         cleanWith(), LintCode::kUnknownAttribute},
        {"attributes without white space between",
         cleanWith(4, "<setting><volume value=\"20\"unit=\"dB\"/></setting>"),
         cleanWith(4, "<setting><volume value=\"20\" unit=\"dB\"/></setting>"),
         LintCode::kXmlAttributeSpacing},
        {"hyphens in a comment",
         cleanWith(4, "<setting><!-- old -- new ---><volume value=\"20\"/></setting>"),
         cleanWith(4, "<setting><!-- old - - new - --><volume value=\"20\"/></setting>"),
         LintCode::kXmlCommentHyphens},
        {"a NUL in a comment",
         cleanWith(4, "<setting><!-- saved\0 --><volume value=\"20\"/></setting>"s),
         cleanWith(4, "<setting><!-- saved --><volume value=\"20\"/></setting>"),
         LintCode::kXmlControlByte},
    };
    for (const FixCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Uses the full set of codes, because some cases concern "xml-" codes that a default run
        // leaves out.
        const std::vector<LintFinding> findings = allFindings(c.document);
        // The first finding of the code is the one tried. Others may stand before it, such as the
        // declaration-subset finding in the case with a DOCTYPE.
        const auto found = std::find_if(findings.begin(), findings.end(),
                                        [&](const LintFinding& f) { return f.code == c.code; });
        // A fatal check, as the lines below dereference the iterator and must not do so at the end
        // of the list.
        ASSERT_NE(found, findings.end());
        // Fatal for the same kind of reason: front() on an empty vector is undefined behaviour.
        ASSERT_FALSE(found->fixes.empty());
        // The edits work on a copy, as their offsets refer to the original document.
        std::string fixed = c.document;
        // Only the first of a finding's fixes is tried; further ones are not looked at.
        const auto& edits = found->fixes.front().edits;
        // The edits have to come in ascending order without overlap, where one may begin right at
        // the end of the one before. The loop below needs that to apply them one by one. Writing i
        // + 1 < size() instead of i < size() - 1 keeps an empty list from wrapping round to a huge
        // unsigned number.
        for (std::size_t i = 0; i + 1 < edits.size(); ++i)
            EXPECT_LE(edits[i].offset + edits[i].length, edits[i + 1].offset);
        // Applied from the last to the first, so a change of length never moves an edit that is
        // still to come. In the ISO-8859-1 case "UTF-8" is five bytes shorter than the old name,
        // and replacing it first would leave the offset in the greeting five bytes too far on.
        for (auto edit = edits.rbegin(); edit != edits.rend(); ++edit)
            fixed.replace(edit->offset, edit->length, edit->text);
        EXPECT_EQ(fixed, c.fixed);
        // Lints the result again and rejects only the code in question. Findings of other codes
        // may remain, as the DOCTYPE left in one of the cases still has its own.
        for (const LintFinding& f : allFindings(fixed))
            EXPECT_NE(f.code, c.code) << f.message;
    }
}

// A finding names the other place it concerns: the constant a preset may
// mean, or that is skipped; the attribute an entry's value comes from.
TEST(ToolLint, RelatedPlaces) {
    // A fixture in the notation of lintCases(), with the extra word "related" for places that
    // findings refer to.
    struct RelatedCase {
        const char* name;
        std::string marked;  // ⟦CODE⟧ at the finding, ⟦related⟧ at its related place
    };
    // Only the findings a case is about have to be marked here, as the comparison below drops the
    // other rows. A marker that nothing matches still fails the test.
    const RelatedCase cases[] = {
        {"a preset one edit from a constant",
         cleanWith(
             {{3, "<constant><rate fs_48000=\"48000\"/>⟦related⟧<low target=\"-6\"/></constant>"},
              {6,
               "<profile type=\"music\"><tuning-cp><eq ⟦missing-constant⟧preset=\"lwo\"/>"
               "</tuning-cp></profile>"}})},
        {"a preset naming a skipped constant",
         cleanWith({{3,
                     "<constant><rate fs_48000=\"48000\"/>⟦constant-without-value⟧⟦related⟧<low "
                     "⟦unknown-attribute⟧traget=\"-6\"/></constant>"},
                    {6,
                     "<profile type=\"music\"><tuning-cp><bass ⟦missing-constant⟧preset=\"low\"/>"
                     "</tuning-cp></profile>"}})},
        {"a value source and the ignored one",
         cleanWith(6,
                   "<profile type=\"music\"><tuning-cp><eq ⟦related⟧value=\"1\" "
                   "⟦second-value-source⟧preset=\"low\"/></tuning-cp></profile>")},
    };
    for (const RelatedCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Marked fixture = unmarked(c.marked);
        const LineIndex lines(fixture.document);
        // Findings and their related places go into one list, so a single comparison covers both.
        std::vector<Row> rows;
        for (const LintFinding& f : allFindings(fixture.document)) {
            // The offset is read without a fallback, unlike in rowsOf(), so a fixture added here
            // must give only findings that have one.
            const auto at = lines.at(*f.offset);
            rows.push_back({at.line, at.column, codeInfo(f.code).name});
            // A finding may refer to several places or to none. Each becomes a row of its own
            // under the word used in the markers, and each must say why it is mentioned.
            for (const auto& related : f.related) {
                const auto there = lines.at(related.offset);
                rows.push_back({there.line, there.column, "related"});
                EXPECT_FALSE(related.message.empty());
            }
        }
        // A related place is pushed right after its finding wherever it stands in the file, so the
        // rows need sorting into reading order. In the case with two value sources the finding at
        // 6:48 is pushed first, but its related place at 6:38 comes first in the fixture.
        std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
            return std::tie(a.line, a.column) < std::tie(b.line, b.column);
        });
        // A copy that can be sorted, as the fixture is const.
        std::vector<Row> expected = fixture.rows;
        // The markers were collected in document order already. The stable sort keeps those at one
        // byte in the order in which they are written.
        std::stable_sort(expected.begin(), expected.end(), [](const Row& a, const Row& b) {
            return std::tie(a.line, a.column) < std::tie(b.line, b.column);
        });
        // Only the codes marked: the fixture's other findings are other cases'.
        std::vector<Row> marked;
        // Keeps the rows that match a marker in position and code. A marked row that lint did not
        // give leaves this list shorter than the expected one, and one given twice makes it
        // longer, so both still fail.
        for (const Row& row : rows) {
            if (std::find(expected.begin(), expected.end(), row) != expected.end())
                marked.push_back(row);
        }
        EXPECT_EQ(marked, expected) << fixture.document;
    }
}

// Looks only at the markers and runs no lint, so it costs little and says nothing about whether
// the findings appear; EveryCodeAtItsPosition does that on the same fixtures. Together they make
// sure that a code added to the table is also seen at work.
TEST(ToolLint, EveryCodeHasACase) {
    for (const auto& code : Sonalith::Tool::lintCodes()) {
        // Starts at false for each code and stays true once a marker has the code's name.
        bool shown = false;
        for (const LintCase& c : lintCases()) {
            // The temporary that unmarked() returns lives until the loop ends, because the loop's
            // reference is bound to a member of it.
            for (const Row& row : unmarked(c.marked).rows)
                shown = shown || row.code == code.name;
        }
        EXPECT_TRUE(shown) << code.name;
    }
}

// The opposite of the table: no row at all, the opt-in codes included, since rowsOf() turns them
// on. The clean text has to hold here, or the findings in lintCases() could come from the frame
// and not from the changed line.
TEST(ToolLint, CleanFilesGiveNothing) {
    EXPECT_EQ(rowsOf(cleanWith()), std::vector<Row>());
    // Opened in binary mode so that line ends reach lint as they stand in the file. If the file
    // can't be opened the text is empty, which gives a parse-error as in the fixture of an empty
    // file, so a wrong path fails the test rather than passing it.
    std::ifstream in(SONALITH_EXAMPLE, std::ios::binary);
    // The extra parentheses round the first argument are needed: without them C++ reads the whole
    // line as the declaration of a function.
    const std::string example((std::istreambuf_iterator<char>(in)),
                              std::istreambuf_iterator<char>());
    EXPECT_EQ(rowsOf(example), std::vector<Row>());
}

// Files whose tree the reader moves to a larger block while it reads: the
// findings on what was read before the move stand where they did.
TEST(ToolLint, DenseFilesKeepTheirPositions) {
    // Each shape brings a document together with the offset of the one construct in it that lint
    // has to report.
    for (const testing_dense::DenseShape& shape : testing_dense::kDenseShapes) {
        const testing_dense::DenseDocument document = testing_dense::denseDocument(shape);
        const LineIndex lines(document.bytes);
        // The helper gives the place as an offset, while rowsOf() reports lines and columns, so it
        // is converted with an index over the same bytes.
        const auto hazard = lines.at(document.hazard);
        // Compares the whole list, so a second finding fails the test as much as a wrong position
        // does. An offset taken from the tree's old block after the move would show up here.
        EXPECT_EQ(rowsOf(document.bytes),
                  std::vector<Row>({{hazard.line, hazard.column, "unquoted-attribute"}}))
            << shape.name;
    }
}

// A run told to stop gives nothing and asks no more; one never told to gives
// what lintBytes gives. Stopped early, midway and at the last point it asks,
// on a file with a finding; a file of many elements is asked while it is read
// as well.
TEST(ToolLint, AStopAbandonsTheRunWhereItIsAsked) {
    // Runs lint with a callback that counts and never stops, and returns how often it was asked.
    // The second call takes no callback and supplies the size that the first result must have.
    const auto asked = [](const std::string& bytes) {
        std::size_t calls = 0;
        // The comma operator counts the call and then yields false, which means carry on.
        const auto never = lintBytes(bytes, [&] { return ++calls, false; });
        // Tests for a result before reading its size, so a run that was abandoned by mistake fails
        // here without a null dereference.
        EXPECT_TRUE(never && never->size() == lintBytes(bytes).size());
        return calls;
    };
    // Taken by position from the table of shapes, so the order of that table matters: the entry at
    // 4 has to make lint ask more often than the entry at 0, as is checked below.
    const std::string small = testing_dense::denseDocument(testing_dense::kDenseShapes[0]).bytes;
    const std::string large = testing_dense::denseDocument(testing_dense::kDenseShapes[4]).bytes;
    // Makes sure the file has something to report. Otherwise the missing result of a stopped run
    // would be hard to tell from having found nothing.
    ASSERT_FALSE(lintBytes(large).empty());
    // The number of questions in a complete run, from which the stopping points below are worked
    // out.
    const std::size_t all = asked(large);
    // More questions for the larger file show that they come while the work goes on and are not a
    // fixed few at the start or the end.
    EXPECT_GT(all, asked(small));
    // Each n is the number of the question answered with stop, counted from 1. With n equal to
    // all, the work is practically done when the last question comes, and the result must still be
    // withheld.
    for (const std::size_t n : {std::size_t(1), std::size_t(2), all / 2, all - 1, all}) {
        std::size_t calls = 0;
        // True for the nth question alone; an extra question after it would get false and be
        // counted.
        const auto stopped = lintBytes(large, [&] { return ++calls == n; });
        // No result at all is expected, which differs from an empty list: an empty list would
        // claim that the file is clean.
        EXPECT_FALSE(stopped) << n;
        // Fewer calls would mean that the run ended by itself, more that it went on after being
        // told to stop.
        EXPECT_EQ(calls, n);
    }
}

// A document and the exact message for one code in it. Other findings in the document are not
// looked at.
struct MessageCase {
    const char* name;
    std::string document;
    std::string message;  // of the first finding with the case's code
    LintCode code;
};

// A line ends at LF, at CR LF (once) and at a CR alone, as an editor shows it.
TEST(ToolLint, LinesAsAnEditorCountsThem) {
    // An empty line and lines of different lengths, so that two line ends in a row occur and
    // columns beyond 1 can be checked.
    const std::string lines[] = {"a", "", "bc", "d"};
    for (const char* end : {"\n", "\r\n", "\r"}) {
        // Each line gets the line end, the last one too, so the text finishes just after a line
        // end and its size is the offset of an empty fifth line.
        std::string text;
        for (const std::string& line : lines)
            text += line + end;
        const LineIndex index(text);
        const std::size_t step = std::string(end).size();
        EXPECT_EQ(index.text(0), "1:1") << ::testing::PrintToString(std::string(end));
        EXPECT_EQ(index.text(1), "1:2")
            << ::testing::PrintToString(std::string(end));  // the line end itself
        EXPECT_EQ(index.text(1 + step), "2:1") << ::testing::PrintToString(std::string(end));
        EXPECT_EQ(index.text(1 + 2 * step + 1), "3:2")
            << ::testing::PrintToString(std::string(end));
        EXPECT_EQ(index.text(text.size() - 1 - step), "4:1")
            << ::testing::PrintToString(std::string(end));
        // The offset just past the last byte is accepted as well and gives the line that would
        // begin there.
        EXPECT_EQ(index.text(text.size()), "5:1") << ::testing::PrintToString(std::string(end));
    }
    EXPECT_EQ(LineIndex("a\r\r\nb\n\rc").text(6), "4:1");  // CR, CR LF, LF, CR

    // The finding on line 4 of a file, whatever its line ends.
    const std::string unquoted = cleanWith(4, "<setting><volume value=\"20\" enabled/></setting>");
    // Rewrites the same file with other line ends and expects the same position. Column 29 follows
    // from the line: <setting> fills columns 1 to 9, <volume 10 to 16, the value attribute 18 to
    // 27, and "enabled" starts after the space. The single row also shows that a file whose line
    // ends are all CR alone gets no lone-cr finding.
    for (const char* end : {"\r\n", "\r"}) {
        std::string text;
        for (const char c : unquoted)
            text += c == '\n' ? std::string(end) : std::string(1, c);
        EXPECT_EQ(rowsOf(text), (std::vector<Row>{{4, 29, "unquoted-attribute"}}))
            << ::testing::PrintToString(std::string(end));
    }
}

TEST(ToolLint, MessagesSayWhatTheHostGets) {
    const MessageCase cases[] = {
        {"did you mean",
         cleanWith(6, "<profile type=\"music\"><tuning_cp><eq value=\"1\"/></tuning_cp></profile>"),
         "the library never reads <tuning_cp> in <profile>: only <tuning-cp> and <tuning-vlldp> "
         "reach the host; did you mean \"tuning-cp\"?",
         LintCode::kUnknownBlock},
        {"what comes back to life",
         cleanWith(
             4,
             "<setting><volume value=\"20\"/>\n<!-- <mute value=\"on\"/> <boost value=\"12\"/> "
             "-->\n</setting>"),
         "the comment ends at the first \">\" inside it (5:23), not at 5:47, and the reader reads "
         "on: <boost> at 5:25 comes back as an element",
         LintCode::kEarlyEnd},
        {"unquoted value", cleanWith(3, "<constant><rate fs_48000=48000/></constant>"),
         "attribute \"fs_48000\" in <rate> has an unquoted value, 48000: it is dropped; write "
         "fs_48000=\"48000\"",
         LintCode::kUnquotedAttribute},
        {"missing constant",
         cleanWith(6,
                   "<profile type=\"music\"><tuning-cp><eq preset=\"lw\"/></tuning-cp></profile>"),
         "preset \"lw\" names no constant: the host gets no tuning for profile music of "
         "spk/st/B/M; did you mean \"low\"?",
         LintCode::kMissingConstant},
        {"a NUL ends a value", cleanWith(2, "<xml_version value=\"2.\0\x31\"/>"s),
         "the value of \"value\" holds a NUL byte: the host gets the format version only up to it, "
         "\"2.\"",
         LintCode::kNulInValue},
        {"truncated file names the open element",
         "<device_data>\n  <setting>\n    <a value=\"1\"/>\n",
         "Parse past end of buffer: []; the file ends inside <setting> opened on line 2 (cut "
         "short, or its close tag missing?)",
         LintCode::kParseError},
        {"unterminated comment", "<device_data>\n  <setting>\n    <!-- <a value=\"1\"/\n",
         "Parse past end of buffer: []; the comment at 3:5 is not closed: no \">\" follows it",
         LintCode::kParseError},
        {"UTF-16 by its NUL bytes", "<\0d\0/\0>\0"s,
         "problem parsing; the file is UTF-16 (little-endian), by its NUL bytes; the reader takes "
         "the bytes as they stand: save it as UTF-8",
         LintCode::kParseError},
        {"UTF-32 by its byte-order mark", "\xFF\xFE\0\0<\0\0\0"s,
         "problem parsing; the file is UTF-32 (little-endian), by its byte-order mark; the reader "
         "takes the bytes as they stand: save it as UTF-8",
         LintCode::kParseError},
        {"an apostrophe ends a single-quoted value",
         cleanWith(4, "<setting><greeting value='it's here'/></setting>"),
         "an apostrophe ends the value of \"value\" in <greeting> at 4:29: the host gets \"it\" "
         "and "
         "what follows, \"s here'\", is dropped; write value=\"it's here\"",
         LintCode::kUnquotedAttribute},
        {"a quote ends a double-quoted value",
         cleanWith(4, "<setting><greeting value=\"say \"hi\" now\"/></setting>"),
         "a quote ends the value of \"value\" in <greeting> at 4:31: the host gets \"say \" and "
         "what follows, \"hi\" now\"\", is dropped; write value='say \"hi\" now'",
         LintCode::kUnquotedAttribute},
        {"a declaration and a comment, no element",
         "<?xml version=\"1.0\"?>\n<!-- nothing yet -->\n",
         "Parse past end of buffer: []; there is no root element: the file holds only the XML "
         "declaration and a comment",
         LintCode::kParseError},
        {"missing constant: one of that name has no value",
         cleanWith({{3, "<constant><rate fs_48000=\"48000\"/><low tgt=\"-6\"/></constant>"}}),
         "preset \"low\" names no constant: the host gets no tuning for profile music of "
         "spk/st/B/M; the "
         "constant <low> at 3:35 is skipped: it has none of target, gain, fs_48000",
         LintCode::kMissingConstant},
        {"missing constant: one of that name gives the frequency",
         cleanWith({{3, "<constant><low fs_48000=\"48000\"/></constant>"}}),
         "preset \"low\" names no constant: the host gets no tuning for profile music of "
         "spk/st/B/M; the "
         "constant <low> at 3:11 is skipped under its name: by its fs_48000 it gives "
         "\"frequency\"",
         LintCode::kMissingConstant},
        {"missing constant: one of that name in a second constant section",
         cleanWith({{3,
                     "<constant><rate fs_48000=\"48000\"/></constant>\n"
                     "<constant><low target=\"-6\"/></constant>"}}),
         "preset \"low\" names no constant: the host gets no tuning for profile music of "
         "spk/st/B/M; the "
         "constant <low> at 4:11 is skipped: it stands in a second <constant>, at 4:1, which is "
         "never read",
         LintCode::kMissingConstant},
        {"one code for wrong case, elements too",
         cleanWith(4, "<Setting><volume value=\"20\"/></Setting>"),
         "<Setting> differs only in case from <setting>: names are compared exactly, so the "
         "library never reads it; did you mean \"setting\"?",
         LintCode::kCaseMismatch},
        {"an endpoint in wrong case", cleanWith(7, "</endpoint><Endpoint type=\"spk\"/>"),
         "<Endpoint> differs only in case from <endpoint>: names are compared exactly, so the "
         "library never reads it; did you mean \"endpoint\"?",
         LintCode::kCaseMismatch},
        {"did you mean, for a misspelt attribute of a constant",
         cleanWith(3, "<constant><rate fs_48000=\"48000\"/><low traget=\"-6\"/></constant>"),
         "attribute \"traget\" in <low> is never read: names are compared exactly, and the "
         "library reads \"target\"; did you mean \"target\"?",
         LintCode::kUnknownAttribute},
        {"did you mean, for an attribute of an endpoint",
         cleanWith(5, "<endpoint type=\"spk\" operating-mode=\"st\" brand=\"B\" model=\"M\">"),
         "attribute \"operating-mode\" in <endpoint> is never read: names are compared exactly, "
         "and the "
         "library reads \"operating_mode\"; did you mean \"operating_mode\"?",
         LintCode::kUnknownAttribute},
        {"did you mean, for the type of a profile",
         cleanWith(6, "<profile typ=\"music\"><tuning-cp><eq value=\"1\"/></tuning-cp></profile>"),
         "attribute \"typ\" in <profile> is never read: names are compared exactly, and the "
         "library reads \"type\"; did you mean \"type\"?",
         LintCode::kUnknownAttribute},
        {"did you mean, for the value of an entry",
         cleanWith(6, "<profile type=\"music\"><tuning-cp><eq vaule=\"1\"/></tuning-cp></profile>"),
         "attribute \"vaule\" in <eq> is never read: names are compared exactly, and the "
         "library reads \"value\"; did you mean \"value\"?",
         LintCode::kUnknownAttribute},
        {"did you mean, for the format version in another case",
         cleanWith(2, "<xml_version Value=\"1\"/>"),
         "attribute \"Value\" in <xml_version> is never read: names are compared exactly, and the "
         "library reads \"value\"; did you mean \"value\"?",
         LintCode::kUnknownAttribute},
        {"a setting given twice",
         cleanWith(4, "<setting><volume value=\"20\"/><volume value=\"30\"/></setting>"),
         "setting <volume> is given again (first at 4:10): the host gets both lines, "
         "\"volume=20\" and \"volume=30\"",
         LintCode::kDuplicateSetting},
        {"white space at a value's start",
         cleanWith(6,
                   "<profile type=\"music\"><tuning-cp><crossover value=\" 120\"/></tuning-cp>"
                   "</profile>"),
         "the value of \"value\", \" 120\", starts with white space: the host gets the value as "
         "written, white space and all",
         LintCode::kWhiteSpaceAroundValue},
        {"white space at a criterion's end",
         cleanWith(5, "<endpoint type=\"spk\" operating_mode=\"stereo \" brand=\"B\" model=\"M\">"),
         "the operating_mode \"stereo \" ends with white space: criteria are compared exactly, so "
         "a host that asks for \"stereo\" does not select this",
         LintCode::kWhiteSpaceAroundValue},
        {"an entry's own value beside its children",
         cleanWith(6,
                   "<profile type=\"music\"><tuning-cp><eq preset=\"low\"><f value=\"80\"/></eq>"
                   "</tuning-cp></profile>"),
         "entry <eq> has children, which give its value: its own preset \"low\" never reaches "
         "the host",
         LintCode::kIgnoredEntryValue},
        {"a block in other case", cleanWith(6, "<profile type=\"music\"><tuning-VLLDP/></profile>"),
         "<tuning-VLLDP> differs only in case from <tuning-vlldp>: names are compared exactly, "
         "so the library never reads it; did you mean \"tuning-vlldp\"?",
         LintCode::kCaseMismatch},
        {"an endpoint value in other case",
         cleanWith(7,
                   "</endpoint>\n<endpoint type=\"spk\" operating_mode=\"St\" brand=\"B\" "
                   "model=\"N\"/>"),
         "the endpoint operating_mode \"St\" differs only in case from \"st\" at 5:22: criteria "
         "are compared exactly, so a host that asks for \"st\" does not select this; did you "
         "mean \"st\"?",
         LintCode::kCaseMismatch},
        {"a declaration's subset ends early",
         "<!DOCTYPE device_data [ <!ENTITY a \"b\"> ]>\n" + cleanWith(),
         "the declaration ends at the first \">\" inside its internal subset (1:39), not at "
         "1:42; the rest is passed over, which changes nothing for a host",
         LintCode::kDeclarationSubset},
        {"a value, then a preset naming no constant",
         cleanWith(6,
                   "<profile type=\"music\"><tuning-cp><loudness value=\"-23\" "
                   "preset=\"voice_gain\"/></tuning-cp></profile>"),
         "entry <loudness> takes its value from its first attribute, value \"-23\": its preset "
         "\"voice_gain\" is never read, and names no constant",
         LintCode::kSecondValueSource},
        {"an entity the DOCTYPE declares, in the brand",
         "<!DOCTYPE device_data [ <!ENTITY vendor \"B\"> ]>\n" +
             cleanWith(5,
                       "<endpoint type=\"spk\" operating_mode=\"st\" brand=\"&vendor;\" "
                       "model=\"M\">"),
         "the value of \"brand\" holds \"&vendor;\", which the library does not decode: the host "
         "gets the brand \"&vendor;\", not \"B\"; \"&vendor;\" is declared in the DOCTYPE at 1:25, "
         "which the library never reads",
         LintCode::kEntityInValue},
        {"an entity in a setting",
         cleanWith(4, "<setting><greeting value=\"Rock &amp; Roll\"/></setting>"),
         "the value of \"value\" holds \"&amp;\", which the library does not decode: the host "
         "gets the setting \"Rock &amp; Roll\", not \"Rock & Roll\"",
         LintCode::kEntityInValue},
        {"a tab inside a criterion",
         cleanWith(5, "<endpoint type=\"spk\" operating_mode=\"s\tt\" brand=\"B\" model=\"M\">"),
         "the operating_mode, \"s\\tt\", holds a tab, which XML reads as a space: criteria are "
         "compared exactly, so a host that asks for \"s t\" does not select this",
         LintCode::kTabInValue},
        {"a line break inside a criterion",
         cleanWith(5, "<endpoint type=\"spk\" operating_mode=\"s\r\nt\" brand=\"B\" model=\"M\">"),
         "the operating_mode \"s\\r\\nt\" holds a line break, which XML reads as a space: "
         "criteria are compared exactly, so a host that asks for \"s t\" does not select this",
         LintCode::kLineBreakInValue},
        {"a NUL in a sub-entry's name",
         cleanWith(6,
                   "<profile type=\"music\"><tuning-cp><gate><hold\0 value=\"50\"/></gate>"
                   "</tuning-cp></profile>"s),
         "the name of sub-entry <hold\\x00> holds a NUL byte: the host's text ends there, at "
         "\"hold\"",
         LintCode::kNulInName},
        {"Latin-1 in a setting", cleanWith(4, "<setting><mode value=\"manual\xFC\"/></setting>"),
         "the value of \"value\", \"manual\xFC\", is not UTF-8 (the byte 0xFC): the host gets the "
         "setting as raw bytes, which a UTF-8 host cannot show; save the file as UTF-8",
         LintCode::kInvalidUtf8},
        {"an ISO-8859-1 file",
         "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n" +
             cleanWith(4, "<setting><greeting value=\"caf\xE9\"/></setting>"),
         "the file declares encoding \"ISO-8859-1\", which the library ignores: it passes the "
         "bytes on as they stand, so the host gets \"caf\xE9\" where XML tools read other "
         "characters; save the file as UTF-8",
         LintCode::kEncodingDeclaration},
        {"a declaration's subset declares an entity a host gets",
         "<!DOCTYPE device_data [ <!ENTITY v \"B\"> ]>\n" +
             cleanWith(5,
                       "<endpoint type=\"spk\" operating_mode=\"st\" brand=\"&v;\" model=\"M\">"),
         "the declaration ends at the first \">\" inside its internal subset (1:39), not at 1:42; "
         "the rest is passed over, and the entities it declares are never expanded: a host gets "
         "their references as written",
         LintCode::kDeclarationSubset},
        {"two lone CRs", "<device_data>\r\r\n<xml_version value=\"1\"/>\r\r\n</device_data>\r\n",
         "a CR that no LF follows ends this line for some editors and not for others, which then "
         "place lines differently (2 in this file, the first here); make it CR LF, as the file's "
         "other lines end",
         LintCode::kLoneCr},
        {"CDATA in content before the close tag",
         "<device_data><setting><![CDATA[x]]></setting></device_data>",
         "problem parsing; the CDATA section at 1:23 is followed by </setting>: inside an element "
         "the reader takes a comment, declaration or processing instruction only before another "
         "element, and keeps no CDATA content: put the text in a value attribute",
         LintCode::kParseError},
    };
    for (const MessageCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The default run, so an opt-in code can't be tested in this table: its finding would be
        // absent and the check below would fail.
        const std::vector<LintFinding> findings = lintBytes(c.document);
        // Takes the first finding of the code in lint's order, which decides the wording where a
        // document has several.
        const auto found = std::find_if(findings.begin(), findings.end(),
                                        [&](const LintFinding& f) { return f.code == c.code; });
        ASSERT_NE(found, findings.end());
        // An exact comparison of bytes. Some messages quote the file's own bytes, such as 0xFC, so
        // the text need not be valid UTF-8.
        EXPECT_EQ(found->message, c.message);
    }
}

// The fuzz corpus, each member whole, cut at every length, and changed at
// random places into what the reader is strict about.
std::vector<std::string> readerInputs() {
    // The files are read completely first, because they are used twice: once for the cuts and once
    // for the random changes.
    std::vector<std::string> wholes;
    for (const auto& entry : std::filesystem::directory_iterator(SONALITH_FUZZ_CORPUS)) {
        // Binary mode, so that CR and LF reach both readers exactly as stored.
        std::ifstream in(entry.path(), std::ios::binary);
        wholes.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::vector<std::string> inputs;
    for (const std::string& whole : wholes) {
        // The limit is inclusive: length 0 gives the empty input and the full length gives the
        // file itself, so a file of n bytes adds n + 1 inputs.
        for (std::size_t length = 0; length <= whole.size(); ++length)
            inputs.push_back(whole.substr(0, length));
    }
    // A fixed seed, and an engine whose sequence the C++ standard defines, so the same files read
    // in the same order give the same variants and a failure can be repeated. The remainder is
    // used in place of a standard distribution, whose results may differ between library
    // implementations.
    std::mt19937 random(20240611);
    const std::string bytes = "<>/!?\"'= \n\0-[]&:a";
    for (const std::string& whole : wholes) {
        // Two hundred variants for each file. An empty one is skipped, as there is no position to
        // choose and a remainder by zero is undefined.
        for (int n = 0; n < 200 && !whole.empty(); ++n) {
            std::string variant = whole;
            // Three changes in a row, each made to the result of the one before, so a variant can
            // break in several places at once.
            for (int change = 0; change < 3; ++change) {
                // Drawn anew from the current size, since an insertion or deletion may have
                // changed it.
                const std::size_t at = random() % variant.size();
                const char byte = bytes[random() % bytes.size()];
                // Overwriting, inserting and deleting get about equal shares. The byte drawn above
                // is not used when one is deleted.
                switch (random() % 3) {
                    case 0:
                        variant[at] = byte;
                        break;
                    case 1:
                        // Inserts in front of an existing byte, so a variant never grows at its
                        // very end.
                        variant.insert(variant.begin() + static_cast<std::ptrdiff_t>(at), byte);
                        break;
                    default:
                        // Leaves the last byte in place, so the size can't reach 0 and the next
                        // remainder stays defined. The empty input is already among the cuts.
                        if (variant.size() > 1)
                            variant.erase(at, 1);
                }
            }
            inputs.push_back(std::move(variant));
        }
    }
    return inputs;
}

// Gives the same bytes to the library, through a file, and to lint, in memory, and requires them
// to agree in both directions: a parse-error for each file the library refuses and none for a file
// it opens.
TEST(ToolLint, ParseErrorExactlyWhereTheLibraryGivesNoHandle) {
    testing_files::ScratchDir dir;
    // One path for all inputs; the file is overwritten for each, which keeps the scratch directory
    // at a single file.
    const std::string path = dir.file("input.xml");
    std::size_t refused = 0, opened = 0;
    for (const std::string& input : readerInputs()) {
        dir.write("input.xml", input);
        // Has to come after the write, as the library reads the file from this path. Tested as a
        // bool, it tells whether the library opened the file.
        const testing_host::Handle handle(path);
        const std::vector<LintFinding> findings = lintBytes(input);
        // Looks only at the first finding, after making sure there is one.
        const bool parseError = !findings.empty() && findings[0].code == LintCode::kParseError;
        // Fatal, so the run ends at the first disagreement and prints the input that caused it
        // instead of going on through thousands more.
        ASSERT_EQ(parseError, !handle) << input;
        if (parseError) {
            // For these inputs a parse-error stands alone. That doesn't hold for each possible
            // file: the fixture in lintCases() with a suppression before a close tag has a second
            // finding in front of it, so a corpus file of that kind would not fit the checks here.
            ASSERT_EQ(findings.size(), 1u) << input;
        }
        // Both operands are variables of the same type, so the conditional expression is itself a
        // variable that can be incremented.
        ++(handle ? opened : refused);
    }
    // Both outcomes are well represented.
    EXPECT_GT(opened, 500u);
    // Guards against a corpus that tests one side only. If nearly all inputs were opened, a lint
    // that never gave a parse-error would hardly be noticed, and the same goes the other way
    // round.
    EXPECT_GT(refused, 500u);
}

}  // namespace
