// renderPresets and appendEntry on texts the tree knows the length of: every
// name and value still ends at its first NUL byte, as the host reads it; the
// room of an entry comes from those cut lengths; and a preset that names no
// constant leaves the entries before it, and nothing of its own.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <string_view>

#include "ConstantTable.h"
#include "OutputBuffer.h"
#include "ParsedTree.h"
#include "Renderers.h"
#include "XmlElement.h"

namespace {

using Sonalith::OutputBuffer;
using namespace std::string_literals;

using Block = testing_tree::ParsedTree;

// The text; a byte after it, to the end of the block, that is not zero fails the test.
std::string text(const OutputBuffer& b) {
    const std::string_view rest(b.text() + b.length(),
                                static_cast<std::size_t>(b.capacity() - b.length()));
    EXPECT_EQ(rest.find_first_not_of('\0'), std::string_view::npos) << "not zero after the text";
    return std::string(b.text(), b.length());
}

std::string rendered(const std::string& block, const Sonalith::ConstantTable& table) {
    const Block b(block);
    OutputBuffer buffer;
    Sonalith::renderPresets(*b.root, buffer, table);
    return text(buffer);
}

TEST(PresetRendering, NamesAndValuesEndAtTheirFirstNul) {
    const Sonalith::ConstantTable table{{"k", "c\0d"s}, {"n\0x"s, "hidden"}};
    struct {
        std::string entries;  // the content of <b>
        std::string expected;
    } cases[] = {
        {"<a\0z value='1'/>"s, "[b] :\r\na=1"},
        {"<a value='1\0z'/><b value='2'/>"s, "[b] :\r\na=1\r\nb=2"},
        {"<a preset='k'/>", "[b] :\r\na=c"},
        // A preset's text is the key as written, NUL and all.
        {"<a preset='n\0x'/>"s, "[b] :\r\na=hidden"},
        // In a composite value only an item's name can hold a NUL: the run of
        // items ends there, the rest of the name and every later item with it.
        {"<a><i value='1\0z'/><j preset='k'/><l value='3'/></a>"s, "[b] :\r\na=[i:1][j:c][l:3]"},
        {"<a><i value='1'/><j\0y value='2'/><l value='3'/></a><e value='4'/>"s,
         "[b] :\r\na=[i:1][j\r\ne=4"},
        {"<a><i\0 value='1'/></a>"s, "[b] :\r\na=[i"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(rendered("<b>" + c.entries + "</b>", table), c.expected)
            << std::string_view(c.entries).substr(0, 20);
    }
}

TEST(PresetRendering, AnAbsentPresetLeavesTheEntriesBeforeIt) {
    const Sonalith::ConstantTable table{{"k", "1"}};
    for (const char* entry : {"<x preset='K'/>", "<x><i value='1'/><j preset='K'/></x>"}) {
        const Block b("<b><a value='0'/><c><i preset='k'/></c>" + std::string(entry) +
                      "<z value='9'/></b>");
        OutputBuffer buffer;
        EXPECT_THROW(Sonalith::renderPresets(*b.root, buffer, table), std::out_of_range) << entry;
        EXPECT_EQ(text(buffer), "[b] :\r\na=0\r\nc=[i:1]") << entry;
    }
}

// The room rule counts the bytes up to a NUL: a view longer than the free room
// whose text fits must not grow the block, and one whose text does not fit
// must grow it as the C string would.
TEST(PresetRendering, RoomComesFromTheLengthsUpToANul) {
    for (const bool fits : {true, false}) {
        OutputBuffer b;
        b.appendEntry(std::string(2029, 'n').c_str(), "");  // length 2030, 18 free
        const std::string name = "ab\0"s + std::string(40, 'x');
        const std::string value =
            (fits ? std::string(10, 'v') : std::string(14, 'v')) + '\0' + "tail";
        b.appendEntry(std::string_view(name), std::string_view(value));
        // CR LF + "ab" + "=" + the value's bytes before its NUL, and the NUL.
        EXPECT_EQ(b.capacity(), fits ? 2048 : 4096) << fits;
        EXPECT_EQ(text(b), std::string(2029, 'n') + "=\r\nab=" + value.substr(0, value.find('\0')))
            << fits;
    }
}

// The string_view forms give what the C-string form gives for the same bytes.
TEST(PresetRendering, ViewsAndCStringsMakeTheSameText) {
    const std::string names[] = {
        "", "a", "abcd", "abcdefgh", "abcdefghijklmnopq", std::string(33, 'n'), "x\0y"s};
    for (const std::string& name : names) {
        for (const std::string& value : names) {
            OutputBuffer views;
            OutputBuffer strings;
            for (int i = 0; i < 3; ++i) {
                views.appendEntry(std::string_view(name), std::string_view(value));
                strings.appendEntry(name.c_str(), value.c_str());
                views.appendEntry(std::string_view(name));
                strings.appendEntry(name.c_str(), nullptr);
            }
            EXPECT_EQ(text(views), text(strings)) << name << "=" << value;
            EXPECT_EQ(views.capacity(), strings.capacity());
        }
    }
}

}  // namespace
