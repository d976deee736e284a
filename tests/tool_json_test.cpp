// JSON strings from the bytes of tuning files: valid UTF-8 kept, every other
// byte replaced by U+FFFD and counted.
#include <gtest/gtest.h>

#include <string>

#include "output/Json.h"

namespace {

struct Utf8Case {
    const char* name;
    std::string bytes;
    std::string text;
    std::size_t replaced;
};

TEST(ToolJson, OnlyBytesOutsideValidSequencesAreReplaced) {
    const std::string r = "\xEF\xBF\xBD";  // U+FFFD
    const Utf8Case cases[] = {
        {"ASCII and NUL", std::string("a\0b", 3), std::string("a\0b", 3), 0},
        {"two, three and four bytes", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x8E\xB5",
         "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x8E\xB5", 0},
        {"a stray byte",
         "a\xFF"
         "b",
         "a" + r + "b", 1},
        {"a lone continuation byte", "\x80", r, 1},
        {"a sequence cut short at the end", "x\xE2\x82", "x" + r + r, 2},
        {"a sequence cut short by ASCII",
         "\xC3"
         "a",
         r + "a", 1},
        {"overlong", "\xC0\xAF\xE0\x80\xAF", r + r + r + r + r, 5},
        {"a surrogate", "\xED\xA0\x80", r + r + r, 3},
        {"above U+10FFFF", "\xF4\x90\x80\x80", r + r + r + r, 4},
        {"the highest code point", "\xF4\x8F\xBF\xBF", "\xF4\x8F\xBF\xBF", 0},
    };
    for (const Utf8Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::size_t replaced = 0;
        EXPECT_EQ(Sonalith::Tool::asUtf8(c.bytes, replaced), c.text);
        EXPECT_EQ(replaced, c.replaced);
    }
    // The strings of one document add up, and dump without failing.
    Sonalith::Tool::JsonStrings strings;
    const Sonalith::Tool::Json document = {strings("\xFF"), strings(std::string("\xFE\xC3\xA9"))};
    EXPECT_EQ(strings.replaced(), 2u);
    EXPECT_EQ(document.dump(), "[\"" + r + "\",\"" + r + "\xC3\xA9\"]");
}

}  // namespace
