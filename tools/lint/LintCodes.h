// The codes of lint's findings: stable names that users search for and that
// scripts match, each with its severity. This table is the one place they are
// listed; --help prints it and a test holds the README's table to it.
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
};

struct LintCodeInfo {
    LintCode code;
    const char* name;
    Severity severity;
    const char* summary;  // one line for --help
};

constexpr std::size_t kLintCodeCount = static_cast<std::size_t>(LintCode::kNulInValue) + 1;

// Every code, in the order of LintCode.
const std::array<LintCodeInfo, kLintCodeCount>& lintCodes();

const LintCodeInfo& codeInfo(LintCode code);
const char* severityName(Severity severity);

}  // namespace Sonalith::Tool
