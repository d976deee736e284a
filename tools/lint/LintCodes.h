// The codes of lint's findings as a table: one row per code with its stable
// name (that users search for and scripts match), its severity, its summary
// and its check. This table is the one place they are listed; --help prints
// it and a test holds the README's table to it. Its order is the order of
// findings that stand at the same byte, and of nothing else: each check reads
// only the facts computed before any runs (LintFacts.h).
#pragma once

#include <array>
#include <cstddef>

namespace Sonalith::Tool {

// error: a host call on the file gives null, or the file does not open;
// warning: something is silently lost, unreachable or altered;
// note: passed to the host as written, which may surprise.
enum class Severity { kError, kWarning, kNote };

enum class LintCode {
    kParseError,
    kUnquotedAttribute,
    kTextAfterChild,
    kContentAfterRoot,
    kEarlyEnd,
    kCdata,
    kEntityReference,
    kNotDeviceData,
    kNoFormatVersion,
    kNoBrandModel,
    kNoFrequency,
    kMissingConstant,
    kEndpointMissingAttribute,
    kProfileMissingType,
    kUnreachableProfile,
    kUnknownElement,
    kUnknownBlock,
    kDuplicateSection,
    kDuplicateAttribute,
    kEntryWithoutValue,
    kSettingWithoutValue,
    kConstantWithoutValue,
    kConstantRedefined,
    kLineBreakInValue,
    kNulInValue,
    kDuplicateSetting,
    kWhiteSpaceAroundValue,
    kIgnoredEntryValue,
    kCaseMismatch,
    kDeclarationSubset,
    kSecondValueSource,
    kEntityInValue,
    kTabInValue,
    kNulInName,
    kSeparatorInName,
    kDuplicateEntry,
    kInvalidUtf8,
    kEncodingDeclaration,
    kUnknownAttribute,
    kXmlAttributeSpacing,
    kXmlCommentHyphens,
    kXmlRawAmpersand,
    kXmlRawLessThan,
    kXmlControlByte,
    kXmlNotUtf8,
    kLoneCr,
    kUnusedSuppression,
    kMisplacedSuppression,
};

struct LintFacts;
class FindingSink;

// Emits the findings of one code, in any order, through a sink bound to it.
using LintCheck = void (*)(const LintFacts& facts, FindingSink& sink);

struct LintCodeInfo {
    LintCode code;
    const char* name;
    Severity severity;
    const char* summary;  // one line for --help
    // Null for parse-error, which a file that does not open gives instead of
    // any check's findings, and for the codes of suppression comments, which
    // the run gives once the checks are done (Suppressions.h).
    LintCheck check;
    // Off unless a team selects it: notes on what the host reads as meant but
    // other XML tools refuse.
    bool optIn = false;
};

constexpr std::size_t kLintCodeCount =
    static_cast<std::size_t>(LintCode::kMisplacedSuppression) + 1;

// Every code, in the order of LintCode. Adding a code: a value of LintCode,
// its row in LintCodes.cpp, its check (LintChecks.h) and its line in the
// README's table.
const std::array<LintCodeInfo, kLintCodeCount>& lintCodes();

const LintCodeInfo& codeInfo(LintCode code);
const char* severityName(Severity severity);

// Whether a code's finding is about a construct the host never reads (text
// after a child, an unknown element, a section given twice, ...), which an
// editor may show faded.
bool aboutUnreadConstruct(LintCode code);

}  // namespace Sonalith::Tool
