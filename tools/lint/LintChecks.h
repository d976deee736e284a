// The checks of lint, one per code (the rows of LintCodes.cpp): each reads
// the file's facts and emits only its own code.
//
// LintReading.cpp: what the reading passed over, from its notes, and what the
// tree keeps as written. LintTuning.cpp: what a host gets from the tree, by
// the library's rules; those find nothing when the root is not device_data.
// LintValues.cpp: values the host gets other than their author likely meant
// (a setting twice, white space at the ends, an entry's own value beside its
// children). LintCase.cpp: names and values that differ only in case.
// LintText.cpp: what a host gets as bytes other than XML reads them (entities,
// tabs, NUL in names, bytes that are not UTF-8, a declared encoding).
// LintXml.cpp: the opt-in notes on what XML tools reject and the host reads
// as meant.
#pragma once

#include "lint/FindingSink.h"
#include "lint/LintFacts.h"

namespace Sonalith::Tool {

void checkUnquotedAttribute(const LintFacts& facts, FindingSink& sink);
void checkTextAfterChild(const LintFacts& facts, FindingSink& sink);
void checkContentAfterRoot(const LintFacts& facts, FindingSink& sink);
void checkEarlyEnd(const LintFacts& facts, FindingSink& sink);
void checkCdata(const LintFacts& facts, FindingSink& sink);
void checkEntityReference(const LintFacts& facts, FindingSink& sink);
void checkNotDeviceData(const LintFacts& facts, FindingSink& sink);
void checkNoFormatVersion(const LintFacts& facts, FindingSink& sink);
void checkNoBrandModel(const LintFacts& facts, FindingSink& sink);
void checkNoFrequency(const LintFacts& facts, FindingSink& sink);
void checkMissingConstant(const LintFacts& facts, FindingSink& sink);
void checkEndpointMissingAttribute(const LintFacts& facts, FindingSink& sink);
void checkProfileMissingType(const LintFacts& facts, FindingSink& sink);
void checkUnreachableProfile(const LintFacts& facts, FindingSink& sink);
void checkUnknownElement(const LintFacts& facts, FindingSink& sink);
void checkUnknownBlock(const LintFacts& facts, FindingSink& sink);
void checkDuplicateSection(const LintFacts& facts, FindingSink& sink);
void checkDuplicateAttribute(const LintFacts& facts, FindingSink& sink);
void checkEntryWithoutValue(const LintFacts& facts, FindingSink& sink);
void checkSettingWithoutValue(const LintFacts& facts, FindingSink& sink);
void checkConstantWithoutValue(const LintFacts& facts, FindingSink& sink);
void checkConstantRedefined(const LintFacts& facts, FindingSink& sink);
void checkLineBreakInValue(const LintFacts& facts, FindingSink& sink);
void checkNulInValue(const LintFacts& facts, FindingSink& sink);
void checkDuplicateSetting(const LintFacts& facts, FindingSink& sink);
void checkWhiteSpaceAroundValue(const LintFacts& facts, FindingSink& sink);
void checkIgnoredEntryValue(const LintFacts& facts, FindingSink& sink);
void checkCaseMismatch(const LintFacts& facts, FindingSink& sink);
void checkDeclarationSubset(const LintFacts& facts, FindingSink& sink);
void checkSecondValueSource(const LintFacts& facts, FindingSink& sink);
void checkEntityInValue(const LintFacts& facts, FindingSink& sink);
void checkTabInValue(const LintFacts& facts, FindingSink& sink);
void checkNulInName(const LintFacts& facts, FindingSink& sink);
void checkSeparatorInName(const LintFacts& facts, FindingSink& sink);
void checkDuplicateEntry(const LintFacts& facts, FindingSink& sink);
void checkInvalidUtf8(const LintFacts& facts, FindingSink& sink);
void checkEncodingDeclaration(const LintFacts& facts, FindingSink& sink);
void checkUnknownAttribute(const LintFacts& facts, FindingSink& sink);
void checkXmlAttributeSpacing(const LintFacts& facts, FindingSink& sink);
void checkXmlCommentHyphens(const LintFacts& facts, FindingSink& sink);
void checkXmlRawAmpersand(const LintFacts& facts, FindingSink& sink);
void checkXmlRawLessThan(const LintFacts& facts, FindingSink& sink);
void checkXmlControlByte(const LintFacts& facts, FindingSink& sink);
void checkXmlNotUtf8(const LintFacts& facts, FindingSink& sink);
void checkLoneCr(const LintFacts& facts, FindingSink& sink);

}  // namespace Sonalith::Tool
