// The whole block a returned text lies in, as a host may read it: 2048 bytes,
// doubled as often as appending the text's entries one by one asks, and zero
// from the text's NUL to the block's end. Read through the exports, past the
// NUL, for texts that fit the first block, that end at its edges, that outgrow
// it, and that a NUL byte cuts short.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "InterfaceSupport.h"

namespace {

using namespace std::string_literals;
using testing_host::deviceData;
using testing_host::Handle;

// A text as appending its entries makes it, with the block's capacity: the
// room an entry asks is its name and value and 4 bytes, or its name and 4
// bytes (5 after other text) for a name alone; the block doubles until the
// room is free after the text.
class AppendedText {
  public:
    void entry(std::string_view name, std::optional<std::string_view> value) {
        const std::int64_t length = static_cast<std::int64_t>(text_.size());
        const std::int64_t room =
            static_cast<std::int64_t>(name.size()) +
            (value ? static_cast<std::int64_t>(value->size()) + 4 : (text_.empty() ? 4 : 5));
        while (capacity_ - length < room)
            capacity_ *= 2;
        if (!text_.empty())
            text_ += value ? "\r\n" : "\r\n\r\n";
        text_.append(name);
        if (value)
            text_.append("=").append(*value);
    }
    const std::string& text() const { return text_; }
    std::int64_t capacity() const { return capacity_; }

  private:
    std::string text_;
    std::int64_t capacity_ = 2048;
};

// Checks the block at text against the expected text and capacity, then
// releases it as a host must.
void expectBlock(char* text, const AppendedText& expected, const std::string& what) {
    ASSERT_NE(text, nullptr) << what;
    const std::size_t length = expected.text().size();
    const std::size_t capacity = static_cast<std::size_t>(expected.capacity());
    ASSERT_LT(length, capacity) << what;
    // The text first, so that a text longer than the model is not read past.
    EXPECT_EQ(std::string_view(text, std::strlen(text)), expected.text()) << what;
    if (std::strlen(text) == length) {
        const std::string_view tail(text + length, capacity - length);
        const std::size_t nonZero = tail.find_first_not_of('\0');
        EXPECT_EQ(nonZero, std::string_view::npos)
            << what << ": byte " << length + nonZero << " of the " << capacity
            << "-byte block is not zero";
    }
    FreeBuffer(text);
}

std::string repeated(std::size_t count, char c = 'v') {
    return std::string(count, c);
}

struct Setting {
    std::string name;
    std::string value;
};

void expectSettingsBlock(const std::vector<Setting>& settings, const std::string& what) {
    std::string children;
    AppendedText expected;
    for (const Setting& setting : settings) {
        children += "<" + setting.name + " value=\"" + setting.value + "\"/>";
        // The host's name and value end at a NUL.
        expected.entry(std::string_view(setting.name.c_str()),
                       std::string_view(setting.value.c_str()));
    }
    testing_files::ScratchDir dir;
    const Handle handle(dir.write("s.xml", deviceData("<setting>" + children + "</setting>")));
    ASSERT_TRUE(handle) << what;
    expectBlock(ParseSettings(handle.get()), expected, what);
}

TEST(ReturnedBlock, SettingsTextsAreZeroToTheBlocksEnd) {
    std::vector<Setting> many;
    for (int i = 0; i < 400; ++i)
        many.push_back({"s" + std::to_string(i), repeated(30)});
    std::vector<Setting> cut = many;
    cut[7].value = "12\0"s + "34";
    const struct {
        const char* what;
        std::vector<Setting> settings;
    } cases[] = {
        {"none", {}},
        {"a=1, b=2", {{"a", "1"}, {"b", "2"}}},
        // "a=1" then CR LF and 2041 bytes of name and value: 2047, the last
        // length the first block holds; one more byte doubles it.
        {"2047 bytes", {{"a", "1"}, {"b", repeated(2040)}}},
        {"2048 bytes", {{"a", "1"}, {"b", repeated(2041)}}},
        {"one entry of 2045 bytes", {{"b", repeated(2043)}}},
        {"one entry of 5000 bytes", {{"b", repeated(4998)}}},
        {"400 entries", many},
        {"400 entries, one value cut by a NUL", cut},
    };
    for (const auto& c : cases)
        expectSettingsBlock(c.settings, c.what);
    // The cases meant to end at the first block's edges do.
    AppendedText edge;
    edge.entry("a", std::string_view("1"));
    edge.entry("b", std::string_view(repeated(2040)));
    EXPECT_EQ(edge.text().size(), 2047u);
    EXPECT_EQ(edge.capacity(), 2048);
}

TEST(ReturnedBlock, TuningTextsAreZeroToTheBlocksEnd) {
    const auto profile = [](const std::string& cp, const std::string& vlldp) {
        return deviceData(
            "<constant><f fs_48000=\"48000\"/><low target=\"-6\"/></constant>"
            "<endpoint type=\"speaker\" operating_mode=\"stereo\" brand=\"b\" model=\"m\">"
            "<profile type=\"music\"><tuning-cp>" +
            cp + "</tuning-cp><tuning-vlldp>" + vlldp + "</tuning-vlldp></profile></endpoint>");
    };
    std::string manyEntries;
    AppendedText many;
    many.entry("frequency", std::string_view("48000"));
    many.entry("[tuning-cp] :", std::nullopt);
    for (int i = 0; i < 300; ++i) {
        const std::string name = "e" + std::to_string(i);
        manyEntries +=
            "<" + name + " preset=\"low\"/><g" + name + "><a value=\"1\"/></g" + name + ">";
        many.entry(name, std::string_view("-6"));
        many.entry("g" + name, std::string_view("[a:1]"));
    }
    many.entry("[tuning-vlldp] :", std::nullopt);

    struct Case {
        std::string what;
        std::string file;
        AppendedText expected;
    };
    std::vector<Case> cases;
    // The text ends in the second block's header: "frequency=48000", the first
    // header and "e=" take 36 bytes, and "[tuning-vlldp] :" asks for 21 of
    // room. A value of 1991 bytes ends the text at byte 2047; 1992 at 2048.
    for (std::size_t v : {std::size_t(10), std::size_t(1991), std::size_t(1992)}) {
        AppendedText expected;
        expected.entry("frequency", std::string_view("48000"));
        expected.entry("[tuning-cp] :", std::nullopt);
        const std::string value = repeated(v);
        expected.entry("e", std::string_view(value));
        expected.entry("[tuning-vlldp] :", std::nullopt);
        cases.push_back({"a header last, value of " + std::to_string(v) + " bytes",
                         profile("<e value=\"" + value + "\"/>", ""), expected});
    }
    // And in an entry, after both headers (52 bytes): 2047 and 2048 bytes.
    for (std::size_t v : {std::size_t(1991), std::size_t(1992)}) {
        AppendedText expected;
        expected.entry("frequency", std::string_view("48000"));
        expected.entry("[tuning-cp] :", std::nullopt);
        expected.entry("[tuning-vlldp] :", std::nullopt);
        const std::string value = repeated(v);
        expected.entry("e", std::string_view(value));
        cases.push_back({"an entry last, value of " + std::to_string(v) + " bytes",
                         profile("", "<e value=\"" + value + "\"/>"), expected});
    }
    cases.push_back({"600 entries", profile(manyEntries, ""), many});
    {
        AppendedText expected = many;
        expected.entry("z", std::string_view("1"));
        cases.push_back({"600 entries and a value cut by a NUL",
                         profile(manyEntries, "<z value=\"1\0"s + "2\"/>"), expected});
    }

    // The cases meant to end at the first block's edges do.
    EXPECT_EQ(cases[1].expected.text().size(), 2047u);
    EXPECT_EQ(cases[2].expected.text().size(), 2048u);
    EXPECT_EQ(cases[3].expected.text().size(), 2047u);
    EXPECT_EQ(cases[4].expected.text().size(), 2048u);
    EXPECT_EQ(cases[4].expected.capacity(), 4096);

    testing_files::ScratchDir dir;
    for (const Case& c : cases) {
        const Handle handle(dir.write("t.xml", c.file));
        ASSERT_TRUE(handle) << c.what;
        expectBlock(ParseTuningData(handle.get(), "speaker", "stereo", "b", "m", "music"),
                    c.expected, c.what);
    }
}

}  // namespace
