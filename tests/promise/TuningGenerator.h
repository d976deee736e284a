// Realistic tuning files with the mistakes that hand editing and editors make,
// one to three a file. Each comes with the file its author meant: the same
// device written as standard XML reads it as intended (a value quoted, a byte
// in UTF-8, an element put back inside the root), which the intent model
// reads. Where a mistake is one a standard reading already understands (an
// entity, a tab, a name in other case, a value beside a preset), the meant
// file is the file itself.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace testing_promise {

// The kinds of change the generator makes. The harmless ones change nothing
// a host gets as the author meant it; the others may.
enum class Mistake {
    kUnquotedValue,
    kApostropheInSingleQuotes,
    kEntityInValue,
    kCharacterReference,
    kDeclaredEntity,
    kRawAmpersand,
    kRawLessThan,
    kSpaceAtEnds,
    kSpaceAtCriterionEnds,
    kTabInValue,
    kLineBreakInValue,
    kTabInCriterion,
    kLineBreakInCriterion,
    kLatin1InValue,
    kLatin1InName,
    kCutSequence,
    kLatin1Declared,
    kNulInValue,
    kNulInItemName,
    kDuplicateAttribute,
    kAttributeNameVariant,
    kAttributeOrder,
    kValueThenPreset,
    kPresetThenValue,
    kNoSpaceBetweenAttributes,
    kCommentBeforeClose,
    kCommentWithGreaterThan,
    kCommentedOutElement,
    kDoubleHyphenComment,
    kLatin1Comment,
    kNulComment,
    kCdataBeforeChild,
    kCdataBeforeClose,
    kInstruction,
    kTextBeforeChild,
    kTextAfterChild,
    kElementNameVariant,
    kPresetMisspelled,
    kCriterionCase,
    kConstantRedefined,
    kSettingTwice,
    kProfileTwice,
    kSecondRoot,
    kTruncated,
    kDoctype,
    kPrefix,
    kCount
};

const char* mistakeName(Mistake kind);

// Those whose file a standard XML reader refuses (or reads other than meant
// because of its bytes) although the library reads it as meant.
bool xmlRejects(Mistake kind);

struct MistakeMade {
    Mistake kind;
    std::size_t begin, end;  // the bytes of the file it concerns
};

struct GeneratedFile {
    std::string bytes;  // as the library and lint read it
    std::string meant;  // what its author meant, as standard XML
    std::vector<MistakeMade> mistakes;
};

// The source of every choice: a seeded engine in the test, the fuzzer's bytes
// in the fuzz target. below(n) is in [0, n); n > 0.
using Choice = std::function<std::uint32_t(std::uint32_t n)>;

// Choices read from bytes, two at a time, as a fuzzer gives them; 0 once they
// run out.
Choice choicesFrom(std::string bytes);

// A file with mistakes mistakes (0 for a clean one), the kinds chosen by pick,
// or all of them kind when only is given.
GeneratedFile generateFile(const Choice& choose, int mistakes);
GeneratedFile generateFile(const Choice& choose, Mistake only);

}  // namespace testing_promise
