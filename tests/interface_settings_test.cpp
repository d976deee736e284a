// ParseSettings: one line per child of the first setting element.
#include <gtest/gtest.h>

#include <cstring>

#include "InterfaceSupport.h"

namespace {

using testing_files::ScratchDir;
using testing_host::deviceData;
using testing_host::Handle;
using testing_host::take;

// Each call writes its own file in its own ScratchDir, so the rows of a table cannot see one
// another's text. The result is an owned string because dir and h both end with this function.
std::optional<std::string> settingsOf(const std::string& body) {
    ScratchDir dir;
    Handle h(dir.write("settings.xml", deviceData(body)));
    // EXPECT rather than ASSERT, since gtest's ASSERT macros only compile in functions that return
    // void.
    EXPECT_TRUE(h);
    return take(ParseSettings(h.get()));
}

TEST(Settings, RendersChildrenInDocumentOrder) {
    struct {
        const char* body;
        const char* expected;
    } cases[] = {
        {"<setting><a value='1'/><b value='2'/></setting>", "a=1\r\nb=2"},
        {"<setting/>", ""},
        {"<setting></setting>", ""},
        {"", ""},  // no setting element: the empty text
        {"<setting><a value='1'/><a value='2'/></setting>", "a=1\r\na=2"},
        {"<setting><a value=''/><b value='x'/></setting>", "a=\r\nb=x"},
        {"<setting><a id='7' value='v' value='w'/></setting>", "a=v"},
        {"<setting><a Value='v'/></setting>", "a="},  // no value attribute
        {"<setting><a value='1'><b value='2'/></a></setting>", "a=1"},
        {"<setting><a value='1'/></setting><setting><b value='2'/></setting>", "a=1"},
        {"<x><setting><b value='2'/></setting></x><setting><a value='1'/></setting>", "a=1"},
        {"<setting><p:a value='1'/></setting>", "a=1"},
        {"<setting><a value='x=y\r\nz'/></setting>", "a=x=y\r\nz"},
        {"<setting><a value='&amp; &lt;'/></setting>", "a=&amp; &lt;"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(settingsOf(c.body), c.expected) << c.body;
}

TEST(Settings, WorkedExampleBytes) {
    ScratchDir dir;
    Handle h(dir.write("s.xml", deviceData("<setting><a value='1'/><b value='2'/></setting>")));
    char* text = ParseSettings(h.get());
    // Stops here on null, before memcmp reads through the pointer.
    ASSERT_NE(text, nullptr);
    // Nine bytes: a=1, CR LF, b=2 and the closing NUL, so there is no line break after the last
    // line.
    EXPECT_EQ(0, std::memcmp(text, "\x61\x3D\x31\x0D\x0A\x62\x3D\x32\x00", 9));
    FreeBuffer(text);
}

TEST(Settings, LongTextsComeBackWhole) {
    std::string body = "<setting>", expected;
    for (int i = 0; i < 3000; ++i) {
        // Value lengths run from 0 to 49, so s0 and s50 have empty values and s51 has one v.
        const std::string name = "s" + std::to_string(i), value = std::string(i % 50, 'v');
        body += "<" + name + " value='" + value + "'/>";
        expected += (i ? "\r\n" : "") + name + "=" + value;
    }
    EXPECT_EQ(settingsOf(body + "</setting>"), expected);
}

TEST(Settings, ValueEndsAtANulByte) {
    // An array, so that sizeof counts past the inner NUL; the 1 taken off is the literal's own
    // terminator.
    const char body[] = "<setting><a value='x\0y'/><b value='2'/></setting>";
    EXPECT_EQ(settingsOf(std::string(body, sizeof body - 1)), "a=x\r\nb=2");
}

}  // namespace
