// Text output: the entry and separator format, growth by doubling, and the
// all-or-nothing write into a host buffer.
#include <gtest/gtest.h>

#include <cstring>
#include <new>
#include <string>

#include "FormatBounded.h"
#include "OutputBuffer.h"

namespace {

using Sonalith::formatBounded;
using Sonalith::OutputBuffer;

std::string text(const OutputBuffer& b) {
    return std::string(b.text(), b.length());
}

// The bound is the capacity, not the length, so a stray byte left anywhere in the block behind the
// text fails the check too.
bool zeroFrom(const OutputBuffer& b, std::int32_t from) {
    for (std::int32_t i = from; i < b.capacity(); ++i) {
        if (b.text()[i] != '\0')
            return false;
    }
    return true;
}

TEST(OutputBuffer, StartsAsAnEmptyTextIn2048ZeroBytes) {
    OutputBuffer b;
    EXPECT_EQ(b.capacity(), 2048);
    EXPECT_EQ(b.length(), 0);
    EXPECT_TRUE(zeroFrom(b, 0));
}

TEST(OutputBuffer, SeparatorsDependOnWhetherTheTextIsEmpty) {
    OutputBuffer b;
    b.appendEntry("a", "1");
    b.appendEntry("b", "2");
    // Nine bytes are compared for a text of eight, so the terminating NUL is checked along with CR
    // LF between the entries.
    EXPECT_EQ(0, std::memcmp(b.text(), "\x61\x3D\x31\x0D\x0A\x62\x3D\x32\x00", 9));
    EXPECT_EQ(b.length(), 8);
    EXPECT_EQ(b.capacity(), 2048);
    EXPECT_TRUE(zeroFrom(b, 8));
    // A null value writes the name alone after a blank line: 8 + 4 + 1 = 13. An empty value is a
    // different case and still writes the "=".
    b.appendEntry("x", nullptr);
    EXPECT_EQ(text(b), "a=1\r\nb=2\r\n\r\nx");
    EXPECT_EQ(b.length(), 13);
    b.appendEntry("e", "");
    EXPECT_EQ(text(b), "a=1\r\nb=2\r\n\r\nx\r\ne=");
}

TEST(OutputBuffer, FirstEntryHasNoSeparator) {
    struct {
        const char* name;
        const char* value;
        const char* expected;
    } cases[] = {{"h", nullptr, "h"}, {"e", "", "e="}, {"n=1", "a\r\nb", "n=1=a\r\nb"}};
    for (const auto& c : cases) {
        OutputBuffer b;
        b.appendEntry(c.name, c.value);
        EXPECT_EQ(text(b), c.expected);
    }
}

TEST(OutputBuffer, EmptyNameWithoutValueLeavesTheTextEmpty) {
    OutputBuffer b;
    // Nothing is written, so the next entry still counts as the first and gets no separator.
    b.appendEntry("", nullptr);
    EXPECT_EQ(b.length(), 0);
    b.appendEntry("a", "1");
    EXPECT_EQ(text(b), "a=1");
}

TEST(OutputBuffer, GrowsByDoublingWithTheRoomRule) {
    // Length 2040: an entry of a three-byte name and value needs 10 and finds 8.
    OutputBuffer b;
    // The name and its "=" make 2040. The room asked for is name + value + 4, for CR LF, "=" and
    // the NUL.
    b.appendEntry(std::string(2039, 'n').c_str(), "");
    ASSERT_EQ(b.length(), 2040);
    b.appendEntry("abc", "def");
    EXPECT_EQ(b.capacity(), 4096);
    // 2040 + 2 + 3 + 1 + 3 = 2049.
    EXPECT_EQ(b.length(), 2049);
    EXPECT_EQ(text(b), std::string(2039, 'n') + "=\r\nabc=def");
    EXPECT_TRUE(zeroFrom(b, b.length()));

    // Exactly the room needed is enough.
    OutputBuffer exact;
    exact.appendEntry(std::string(2037, 'n').c_str(), "");  // length 2038, 10 free
    exact.appendEntry("abc", "def");
    EXPECT_EQ(exact.capacity(), 2048);
    // With the NUL the text now fills all 2048 bytes.
    EXPECT_EQ(exact.length(), 2047);

    // 5000 bytes need 5004: 4096 is still short, so 8192.
    OutputBuffer c;
    c.appendEntry(std::string(2500, 'k').c_str(), std::string(2500, 'v').c_str());
    EXPECT_EQ(c.capacity(), 8192);
    EXPECT_EQ(c.length(), 5001);
    EXPECT_EQ(text(c), std::string(2500, 'k') + "=" + std::string(2500, 'v'));
}

TEST(OutputBuffer, RoomWithoutValueCountsOneMoreOnANonEmptyText) {
    OutputBuffer b;
    // On an empty text a lone name asks for its length + 4: 2043 + 4 = 2047.
    b.appendEntry(std::string(2043, 'a').c_str(), nullptr);  // room 2047 fits
    EXPECT_EQ(b.capacity(), 2048);
    OutputBuffer c;
    // The text and its NUL would take only 2046 bytes. The growth follows from the room rule, 2045
    // + 4, not from the bytes written.
    c.appendEntry(std::string(2045, 'a').c_str(), nullptr);  // room 2049 does not
    EXPECT_EQ(c.capacity(), 4096);
    OutputBuffer d;
    d.appendEntry("a", "1");                                 // length 3
    // On a non-empty text the rule is length + 5, for two CR LF pairs and the NUL.
    d.appendEntry(std::string(2040, 'b').c_str(), nullptr);  // room 2045 = 2048 - 3
    EXPECT_EQ(d.capacity(), 2048);
    EXPECT_EQ(d.length(), 3 + 4 + 2040);
}

TEST(OutputBuffer, GrowthPastOneGiBFailsAndKeepsTheText) {
    OutputBuffer b;
    b.appendEntry("a", "1");
    // A value that needs more than 2^30 bytes; the room must not wrap around.
    // Nothing that large is allocated: the cap is hit first.
    const std::size_t huge = (std::size_t(1) << 31) + 16;
    // The nothrow form lets a machine short of memory skip the test instead of failing it.
    char* value = static_cast<char*>(::operator new(huge + 1, std::nothrow));
    if (!value)
        GTEST_SKIP() << "cannot reserve a 2 GiB test value";
    std::memset(value, 'v', huge);
    value[huge] = '\0';
    EXPECT_THROW(b.appendEntry("big", value), std::bad_alloc);
    ::operator delete(value);
    // The failed call must leave neither a separator nor part of the name behind.
    EXPECT_EQ(text(b), "a=1");
    EXPECT_EQ(b.capacity(), 2048);
}

TEST(FormatBounded, WritesAllOrLeavesTheEmptyString) {
    char out[8];
    struct {
        // The size counts the NUL, so "hello" needs 6. Size 5 fails and empties the buffer, while
        // zero or less leaves it untouched.
        std::int32_t size;
        std::int32_t result;
        const char* content;  // null: untouched
    } cases[] = {{6, 5, "hello"}, {8, 5, "hello"},  {5, -1, ""},
                 {1, -1, ""},     {0, -1, nullptr}, {-3, -1, nullptr}};
    for (const auto& c : cases) {
        // Seven marks and a NUL refill the whole array, so the untouched cases still compare as a
        // terminated string.
        std::memcpy(out, "#######", 8);
        EXPECT_EQ(formatBounded(out, c.size, "%s", {"hello"}), c.result) << c.size;
        EXPECT_STREQ(out, c.content ? c.content : "#######") << c.size;
    }
    EXPECT_EQ(formatBounded(nullptr, 8, "%s", {"x"}), -1);
}

TEST(FormatBounded, FormatsTheLibrarysFormats) {
    char out[64];
    EXPECT_EQ(formatBounded(out, 64, "%s=%s", {"k", "v"}), 3);
    EXPECT_STREQ(out, "k=v");
    EXPECT_EQ(formatBounded(out, 64, "%s\r\n%s=%s", {"t", "k", "v"}), 6);
    EXPECT_STREQ(out, "t\r\nk=v");
    EXPECT_EQ(formatBounded(out, 64, "%s\r\n\r\n%s", {"t", "h"}), 6);
    EXPECT_STREQ(out, "t\r\n\r\nh");
    // "%%" takes no argument, and the result counts characters without the NUL.
    EXPECT_EQ(formatBounded(out, 64, "100%% %s", {"x"}), 6);
    EXPECT_STREQ(out, "100% x");
    EXPECT_EQ(formatBounded(out, 64, "%s", {""}), 0);
    EXPECT_STREQ(out, "");
}

}  // namespace
