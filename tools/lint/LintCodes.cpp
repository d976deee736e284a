/*
 * Holds the one table that ties each lint code to its printed name, severity, description and
 * check, and answers questions about codes and severities. lintReading walks the table through
 * lintCodes and calls the checks it finds there, while codeInfo goes straight to one row by using
 * the code's number as an index. That works only while the rows stand in the order of the
 * enumerators, which is tested at compile time. The data is constant, so nothing here has to be
 * set up before use or guarded between threads.
 */
#include "lint/LintCodes.h"

#include "lint/LintChecks.h"

namespace Sonalith::Tool {

namespace {

// A new code needs its enumerator, a matching kLintCodeCount and a row at the same position. A
// null check marks a code that lintReading's loop passes over: it builds parse-error itself when
// the reading failed, and it makes neither of the two suppression codes. A closing true makes a
// row opt-in, so byDefault leaves it out and it runs only when a caller's selection accepts it.
// Severity plays no part in that: lone-cr is a note like the xml- rows before it, yet it runs by
// default. Row order is also the order in which checks run and in which findings at the same byte
// are given.
constexpr std::array<LintCodeInfo, kLintCodeCount> kTable{{
    {LintCode::kParseError, "parse-error", Severity::kError,
     "the file does not open; the reader's message and a hint", nullptr},
    {LintCode::kUnquotedAttribute, "unquoted-attribute", Severity::kWarning,
     "an attribute without a quoted value (target=-6, enabled): dropped", checkUnquotedAttribute},
    {LintCode::kTextAfterChild, "text-after-child", Severity::kNote,
     "text after an element's first child: not kept", checkTextAfterChild},
    {LintCode::kContentAfterRoot, "content-after-root", Severity::kWarning,
     "an element or text after the root's close tag: ignored", checkContentAfterRoot},
    {LintCode::kEarlyEnd, "early-end", Severity::kWarning,
     "a comment, declaration or CDATA section ended at a '>' inside it", checkEarlyEnd},
    {LintCode::kCdata, "cdata", Severity::kNote, "a CDATA section: its content is not kept",
     checkCdata},
    {LintCode::kEntityReference, "entity-reference", Severity::kNote,
     "&amp;, &#10; and the like in text no host receives: kept as written", checkEntityReference},
    {LintCode::kNotDeviceData, "not-device-data", Severity::kError,
     "the root is not device_data: every text query gives null", checkNotDeviceData},
    {LintCode::kNoFormatVersion, "no-format-version", Severity::kWarning,
     "no xml_version with a value: the host gets no format version", checkNoFormatVersion},
    {LintCode::kNoBrandModel, "no-brand-model", Severity::kWarning,
     "the first endpoint lacks brand or model: the host gets none", checkNoBrandModel},
    {LintCode::kNoFrequency, "no-frequency", Severity::kError,
     "no constant gives frequency: the host gets no tuning for any profile", checkNoFrequency},
    {LintCode::kMissingConstant, "missing-constant", Severity::kError,
     "a preset names no constant: the host gets no tuning for that profile", checkMissingConstant},
    {LintCode::kEndpointMissingAttribute, "endpoint-missing-attribute", Severity::kWarning,
     "an endpoint lacks type, operating_mode, brand or model: never selected",
     checkEndpointMissingAttribute},
    {LintCode::kProfileMissingType, "profile-missing-type", Severity::kWarning,
     "a profile without type: never selected", checkProfileMissingType},
    {LintCode::kUnreachableProfile, "unreachable-profile", Severity::kWarning,
     "an earlier profile is selected by this one's criteria: never selected",
     checkUnreachableProfile},
    {LintCode::kUnknownElement, "unknown-element", Severity::kWarning,
     "an element the library never reads, with \"did you mean\"", checkUnknownElement},
    {LintCode::kUnknownBlock, "unknown-block", Severity::kWarning,
     "a child of a profile other than tuning-cp and tuning-vlldp", checkUnknownBlock},
    {LintCode::kDuplicateSection, "duplicate-section", Severity::kWarning,
     "a second xml_version, setting, constant, tuning-cp or tuning-vlldp: not read",
     checkDuplicateSection},
    {LintCode::kDuplicateAttribute, "duplicate-attribute", Severity::kWarning,
     "a second attribute of the same name in one element: not read", checkDuplicateAttribute},
    {LintCode::kEntryWithoutValue, "entry-without-value", Severity::kWarning,
     "an entry whose first attribute is neither value nor preset: empty value",
     checkEntryWithoutValue},
    {LintCode::kSettingWithoutValue, "setting-without-value", Severity::kWarning,
     "a setting without value: the host gets name=", checkSettingWithoutValue},
    {LintCode::kConstantWithoutValue, "constant-without-value", Severity::kNote,
     "a child of constant with none of target, gain, fs_48000: skipped", checkConstantWithoutValue},
    {LintCode::kConstantRedefined, "constant-redefined", Severity::kWarning,
     "a constant defined again, frequency included: the later one wins", checkConstantRedefined},
    {LintCode::kLineBreakInValue, "line-break-in-value", Severity::kWarning,
     "a value the host receives holds CR or LF: it breaks the text's lines", checkLineBreakInValue},
    {LintCode::kNulInValue, "nul-in-value", Severity::kWarning,
     "a value holds a NUL byte: the host's value ends there", checkNulInValue},
    {LintCode::kDuplicateSetting, "duplicate-setting", Severity::kWarning,
     "a setting name given twice: the host gets both lines", checkDuplicateSetting},
    {LintCode::kWhiteSpaceAroundValue, "white-space-around-value", Severity::kWarning,
     "a value, preset or criterion that starts or ends in white space: kept as written",
     checkWhiteSpaceAroundValue},
    {LintCode::kIgnoredEntryValue, "ignored-entry-value", Severity::kWarning,
     "an entry with children has a value or preset of its own: the host never sees it",
     checkIgnoredEntryValue},
    {LintCode::kCaseMismatch, "case-mismatch", Severity::kWarning,
     "an element name (<Endpoint>, <tuning-VLLDP>) or an endpoint or profile value unlike another "
     "only in case",
     checkCaseMismatch},
    {LintCode::kDeclarationSubset, "declaration-subset", Severity::kNote,
     "a declaration's internal subset ended at a '>' inside it: nothing changes for a host",
     checkDeclarationSubset},
    {LintCode::kSecondValueSource, "second-value-source", Severity::kWarning,
     "an entry with value and preset: the first counts, the second is never read",
     checkSecondValueSource},
    {LintCode::kEntityInValue, "entity-in-value", Severity::kWarning,
     "&amp;, &#x2D; or a DOCTYPE entity in what a host gets: not decoded", checkEntityInValue},
    {LintCode::kTabInValue, "tab-in-value", Severity::kWarning,
     "a tab inside a value or criterion: the host gets it where XML reads a space",
     checkTabInValue},
    {LintCode::kNulInName, "nul-in-name", Severity::kWarning,
     "a NUL byte in a setting's, entry's or item's name: the host's text ends there",
     checkNulInName},
    {LintCode::kSeparatorInName, "separator-in-name", Severity::kWarning,
     "a name with \"=\" (an item's with \"[\", \"]\" or \":\"), or an item's value with a "
     "bracket: the host's line cannot be taken apart",
     checkSeparatorInName},
    {LintCode::kDuplicateEntry, "duplicate-entry", Severity::kWarning,
     "an entry or item name given twice in one block: the host gets both lines",
     checkDuplicateEntry},
    {LintCode::kInvalidUtf8, "invalid-utf8", Severity::kWarning,
     "a name, value or criterion a host gets that is not UTF-8: passed on as raw bytes",
     checkInvalidUtf8},
    {LintCode::kEncodingDeclaration, "encoding-declaration", Severity::kWarning,
     "an encoding other than UTF-8 declared: the host gets the bytes, not what XML reads",
     checkEncodingDeclaration},
    {LintCode::kUnknownAttribute, "unknown-attribute", Severity::kWarning,
     "an attribute named like one the library reads there, in other case or misspelt",
     checkUnknownAttribute},
    {LintCode::kXmlAttributeSpacing, "xml-attribute-spacing", Severity::kNote,
     "no white space between two attributes: XML tools reject the file", checkXmlAttributeSpacing,
     true},
    {LintCode::kXmlCommentHyphens, "xml-comment-hyphens", Severity::kNote,
     "\"--\" inside a comment: XML tools reject the file", checkXmlCommentHyphens, true},
    {LintCode::kXmlRawAmpersand, "xml-raw-ampersand", Severity::kNote,
     "a \"&\" that starts no reference in a value: XML tools reject the file", checkXmlRawAmpersand,
     true},
    {LintCode::kXmlRawLessThan, "xml-raw-less-than", Severity::kNote,
     "a \"<\" in a value: XML tools reject the file", checkXmlRawLessThan, true},
    {LintCode::kXmlControlByte, "xml-control-byte", Severity::kNote,
     "a NUL or other control byte outside what a host gets: XML tools reject the file",
     checkXmlControlByte, true},
    {LintCode::kXmlNotUtf8, "xml-not-utf8", Severity::kNote,
     "bytes that are not UTF-8 outside what a host gets: XML tools reject the file",
     checkXmlNotUtf8, true},
    {LintCode::kLoneCr, "lone-cr", Severity::kNote,
     "a CR that no LF follows (CR CR LF): editors count the file's lines differently", checkLoneCr},
    {LintCode::kUnusedSuppression, "unused-suppression", Severity::kWarning,
     "a sonalith: ignore comment that suppresses nothing, or names no code", nullptr},
    {LintCode::kMisplacedSuppression, "misplaced-suppression", Severity::kError,
     "a suppression comment just before a close tag, where the host refuses the file", nullptr},
}};

// Compares each row's code with its position. If a row is left out in the middle, the rows after
// it move up one place and the first of them no longer matches: without the row for
// kTextAfterChild, number 2, position 2 would hold kContentAfterRoot, number 3, and the result
// would be false. Two rows swapped by mistake are caught in the same way.
constexpr bool inCodeOrder() {
    for (std::size_t i = 0; i < kTable.size(); ++i) {
        if (static_cast<std::size_t>(kTable[i].code) != i)
            return false;
    }
    return true;
}
// Stops the build when rows and enumerators disagree; otherwise codeInfo would quietly give
// another code's name and severity. Reordering the table therefore means reordering the
// enumerators with it.
static_assert(inCodeOrder(), "codeInfo finds a code's row by its number");

}  // namespace

// Gives the table itself and not a copy. It lives as long as the program, so callers may keep
// references to rows, or the pointers to text in them, without owning anything.
const std::array<LintCodeInfo, kLintCodeCount>& lintCodes() {
    return kTable;
}

// Takes one step, with no search and no range test, so the code must be one of the enumerators; a
// number cast from elsewhere has to be checked before the call. For example, kTextAfterChild has
// number 2 and gives kTable[2], the text-after-child row. Like lintCodes, it refers to the
// constant table.
const LintCodeInfo& codeInfo(LintCode code) {
    return kTable[static_cast<std::size_t>(code)];
}

// True for findings whose subject is something the host does not get, such as a second section or
// an unknown element, as opposed to a value that arrives in an unwanted form, such as one with a
// tab in it. The answer does not follow severity: text-after-child is a note and
// content-after-root a warning, and both give true.
bool aboutUnreadConstruct(LintCode code) {
    switch (code) {
        case LintCode::kTextAfterChild:
        case LintCode::kContentAfterRoot:
        case LintCode::kCdata:
        case LintCode::kUnknownElement:
        case LintCode::kUnknownBlock:
        case LintCode::kDuplicateSection:
        case LintCode::kDuplicateAttribute:
        case LintCode::kUnreachableProfile:
        case LintCode::kIgnoredEntryValue:
            return true;
        // A new code lands here and gives false without any complaint from the compiler, so a code
        // about something unread has to be added to the cases above by hand.
        default:
            return false;
    }
}

// Gives string literals, which the caller must not free. The switch has no default, so compilers
// that warn about unhandled enumerators can point here when a severity is added.
const char* severityName(Severity severity) {
    switch (severity) {
        case Severity::kError:
            return "error";
        case Severity::kWarning:
            return "warning";
        case Severity::kNote:
            return "note";
    }
    // Reached only by a value that is none of the three enumerators; it is named as the gravest
    // severity, and the function has a result on every path.
    return "error";
}

}  // namespace Sonalith::Tool
