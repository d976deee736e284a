// Loading files: bytes exactly as stored, and every way a file can fail to open.
#include <gtest/gtest.h>

#include <string>

#include "FileInputStream.h"
#include "StringUtil.h"
#include "TestFiles.h"
#ifndef _WIN32
#include "Utf8.h"
#endif

namespace {

using testing_files::ScratchDir;
using Vesk::StringUtil::readFile;
using Vesk::StringUtil::trim;

std::string openFailure(const std::string& path) {
    try {
        readFile(path);
        return "opened";
    } catch (const Vesk::StringUtil::Exception& e) {
        return e.what();
    }
}

TEST(ReadFile, ReturnsEveryByteUnchanged) {
    ScratchDir dir;
    const std::string cases[] = {
        "",
        "<a>\r\n</a>\r\n",
        "\xEF\xBB\xBF<a/>",
        std::string("x\0y\x1Az\r\n\0", 8),
        std::string(200000, 'q') + "\x1A" + std::string(70000, '\0'),
    };
    int i = 0;
    for (const std::string& bytes : cases) {
        const std::string path = dir.write("f" + std::to_string(i++), bytes);
        EXPECT_EQ(readFile(path), bytes) << "case " << i;
    }
}

TEST(ReadFile, FailsWithThePathAsPassed) {
    ScratchDir dir;
    const std::string missing = dir.file("missing.xml");
    EXPECT_EQ(openFailure(missing), "unable to open file '" + missing + "'");
    EXPECT_EQ(openFailure(""), "unable to open file ''");
    EXPECT_EQ(openFailure(dir.file("")), "unable to open file '" + dir.file("") + "'");
    const std::string directory = dir.file("sub");
    std::filesystem::create_directory(std::filesystem::u8path(directory));
    EXPECT_EQ(openFailure(directory), "unable to open file '" + directory + "'");
}

TEST(ReadFile, OpensNonAsciiUtf8Names) {
    ScratchDir dir;
    const std::string path = dir.write("r\xC3\xA9glage-\xE2\x99\xAB-\xF0\x9F\x8E\xA7.xml", "<a/>");
    EXPECT_EQ(readFile(path), "<a/>");
}

TEST(ReadFile, UsesThePathUpToItsFirstNul) {
    ScratchDir dir;
    const std::string path = dir.write("plain.xml", "<a/>");
    EXPECT_EQ(readFile(path + std::string("\0ignored", 8)), "<a/>");
}

TEST(ReadFile, RefusesInvalidUtf8Paths) {
    ScratchDir dir;
    for (const char* bad : testing_files::kMalformedUtf8) {
        const std::string path = dir.file(std::string("x") + bad);
#ifndef _WIN32
        // Such a name can exist on Linux: it must still be refused.
        { std::ofstream(path, std::ios::binary) << "<a/>"; }
#endif
        EXPECT_EQ(openFailure(path), "unable to open file '" + path + "'");
    }
}

TEST(FileInputStream, IsNotOpenForFilesThatCannotBeOpened) {
    ScratchDir dir;
    Vesk::FileInputStream missing(dir.file("none"));
    EXPECT_FALSE(missing.is_open());
    EXPECT_TRUE(missing.fail());
    Vesk::FileInputStream present(dir.write("some", "abc"));
    EXPECT_TRUE(present.is_open());
}

#ifndef _WIN32
TEST(Utf8, AcceptsWellFormedAndRefusesMalformed) {
    struct {
        const char* text;
        bool valid;
    } cases[] = {
        {"", true},
        {"plain/ascii.xml", true},
        {"\xC2\x80", true},
        {"\xDF\xBF", true},
        {"\xE0\xA0\x80", true},
        {"\xED\x9F\xBF", true},       // U+D7FF, just below the surrogates
        {"\xEE\x80\x80", true},       // U+E000, just above them
        {"\xF0\x90\x80\x80", true},   // U+10000
        {"\xF4\x8F\xBF\xBF", true},   // U+10FFFF
        {"\xC1\xBF", false},          // overlong
        {"\xE0\x9F\xBF", false},      // overlong
        {"\xF0\x8F\xBF\xBF", false},  // overlong
        {"\xED\xBF\xBF", false},      // surrogate
        {"\xF4\x90\x80\x80", false},  // above U+10FFFF
        {"\xF5\x80\x80\x80", false},
        {"\xE2\x82", false},      // truncated
        {"\xE2\x28\xA1", false},  // bad continuation
        {"\xBF", false},          // lone continuation
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Vesk::detail::isValidUtf8(c.text), c.valid) << testing::PrintToString(c.text);
    }
}
#endif

TEST(Trim, StripsTheSetAtBothEndsOnly) {
    struct {
        std::string text, expected;
    } cases[] = {
        {"", ""},
        {" \t\r\n \r\n", ""},
        {"  a  b \r\n c\t", "a  b \r\n c"},
        {"\va\f", "\va\f"},
        {"\xC2\xA0x\xC2\xA0", "\xC2\xA0x\xC2\xA0"},
        {"x", "x"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(trim(c.text), c.expected) << c.text;
    EXPECT_EQ(trim("--a-b--", "-"), "a-b");
    EXPECT_EQ(trim("abcba", "ab"), "c");
    EXPECT_EQ(trim("aaa", "a"), "");
}

}  // namespace
