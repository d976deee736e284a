// The texts written whole into their blocks: byte for byte, and in a block of
// the same size, what appending their entries one by one to an OutputBuffer
// gives, also where a NUL cuts a name or value short or the text outgrows the
// first block.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "ConstantTable.h"
#include "OutputBuffer.h"
#include "ParsedTree.h"
#include "Renderers.h"
#include "XmlElement.h"

namespace {

using Sonalith::OutputBuffer;
using namespace std::string_literals;

using Tree = testing_tree::ParsedTree;

// The text and the block's size; every block, appended to or written whole,
// is zero from the text's NUL to its end.
std::string blockOf(const OutputBuffer& b) {
    const std::string_view rest(b.text() + b.length(),
                                static_cast<std::size_t>(b.capacity() - b.length()));
    EXPECT_EQ(rest.find_first_not_of('\0'), std::string_view::npos) << "not zero after the text";
    return std::string(b.text(), b.length()) + " @" + std::to_string(b.capacity());
}

std::string settings(const std::string& children) {
    return "<device_data><setting>" + children + "</setting></device_data>";
}

// Settings as a reference renders them: appendEntry for each child.
std::string appendedSettings(const Vesk::XmlElement& root) {
    OutputBuffer buffer;
    for (const Vesk::XmlElement& child : root.findChild("setting")->children()) {
        const Vesk::XmlAttribute* value = child.findAttribute("value");
        buffer.appendEntry(child.name(), value ? value->value() : std::string_view());
    }
    return blockOf(buffer);
}

TEST(SizedRendering, SettingsAreWhatAppendingGives) {
    const auto many = [](int count, std::size_t valueLength) {
        std::string children;
        for (int i = 0; i < count; ++i)
            children +=
                "<s" + std::to_string(i) + " value='" + std::string(valueLength, 'v') + "'/>";
        return children;
    };
    const std::string cases[] = {
        "",
        "<a value='1'/>",
        "<a/><b value=''/><c other='x' value='2'/>",
        "<first value='" + std::string(5000, 'x') + "'/>",
        "<first value='" + std::string(2039, 'x') + "'/>",  // the first entry's room fills 2048
        "<first value='" + std::string(2040, 'x') + "'/>",
        many(100, 18),  // about 2048 bytes: where the room of the last entries decides
        many(101, 18),
        many(102, 18),
        many(3000, 40),
        "<a\0b value='1'/><c value='2\0z'/>"s + many(200, 10),
        many(200, 10) + "<n\0 value='x'/><d value='4'/>"s,
    };
    for (const std::string& children : cases) {
        const Tree tree(settings(children));
        ASSERT_TRUE(tree.root) << children.substr(0, 40);
        EXPECT_EQ(blockOf(Sonalith::renderSettings(*tree.root)), appendedSettings(*tree.root))
            << children.substr(0, 40);
    }
}

const Sonalith::ConstantTable kTable{{"frequency", "48000"}, {"low", "-6"}, {"cut", "c\0d"s}};

// A profile as a reference renders it: the "frequency" entry, then renderPresets.
std::optional<std::string> appendedProfile(const Vesk::XmlElement& profile) {
    OutputBuffer buffer;
    buffer.appendEntry("frequency", Sonalith::lookupConstant(kTable, "frequency"));
    try {
        for (const char* name : {"tuning-cp", "tuning-vlldp"}) {
            if (const Vesk::XmlElement* block = profile.findChild(name))
                Sonalith::renderPresets(*block, buffer, kTable);
        }
    } catch (const std::out_of_range&) {
        return std::nullopt;
    }
    return blockOf(buffer);
}

TEST(SizedRendering, TuningTextsAreWhatAppendingGives) {
    std::string large;
    for (int i = 0; i < 2000; ++i)
        large += "<e" + std::to_string(i) + " preset='low'/><g><a value='1'/><b preset='low'/></g>";
    const std::string cases[] = {
        "<tuning-cp/><tuning-vlldp/>",
        "<tuning-vlldp><v value='2'/></tuning-vlldp><tuning-cp><c value='1'/></tuning-cp>",
        "<tuning-cp><a value='1' preset='absent'/><b mode='x'/><c preset='low'/><d/>"
        "<e value='x'><i/><j preset='low'/><k value='3'/></e></tuning-cp>",
        "<tuning-cp>" + large + "</tuning-cp><tuning-vlldp>" + large + "</tuning-vlldp>",
        // NULs: cut names and values, a run of items ended by an item's name.
        "<tuning-cp><e\0f value='7\0x'/><g><g0 value='1\0z'/><g1 preset='cut'/></g>"
        "<h><h\0n value='1'/><h1 value='2'/></h><i value='3'/></tuning-cp>"s +
            "<tuning-vlldp>" + large + "</tuning-vlldp>",
        // A missing constant gives nothing, also one after a name that ends the run.
        "<tuning-cp><a value='1'/><b preset='Low'/></tuning-cp>",
        "<tuning-cp><h><h\0n value='1'/><h1 preset='none'/></h></tuning-cp>"s,
        "<tuning-cp>" + large + "</tuning-cp><tuning-vlldp><z preset='none'/></tuning-vlldp>",
    };
    std::vector<std::string> all(std::begin(cases), std::end(cases));
    // The second header where its room meets the end of the first block:
    // "frequency=48000", the first block's header and "e=" take 36 bytes, and
    // the header "[tuning-vlldp] :" asks for 21.
    for (std::size_t length = 1988; length <= 1994; ++length)
        all.push_back("<tuning-cp><e value='" + std::string(length, 'v') +
                      "'/></tuning-cp><tuning-vlldp/>");
    for (const std::string& blocks : all) {
        const Tree tree(
            "<device_data><endpoint type='t' operating_mode='o' brand='b' model='m'>"
            "<profile type='p'>" +
            blocks + "</profile></endpoint></device_data>");
        ASSERT_TRUE(tree.root);
        const std::optional<OutputBuffer> text =
            Sonalith::renderTuningProfile(*tree.root, {"t", "", "", "", "p"}, kTable);
        const Vesk::XmlElement& profile = *tree.root->findChild("endpoint")->findChild("profile");
        EXPECT_EQ(text ? std::optional<std::string>(blockOf(*text)) : std::nullopt,
                  appendedProfile(profile))
            << blocks.substr(0, 60);
    }
}

TEST(SizedRendering, NoFrequencyGivesNothing) {
    const Tree tree(
        "<device_data><endpoint type='t' operating_mode='o' brand='b' model='m'>"
        "<profile type='p'><tuning-cp/></profile></endpoint></device_data>");
    EXPECT_FALSE(Sonalith::renderTuningProfile(*tree.root, {"t", "", "", "", "p"},
                                               Sonalith::ConstantTable{{"low", "1"}}));
}

}  // namespace
