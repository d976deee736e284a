// The constant table: which attribute of each constant counts, and which
// constant element is read.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "ConstantTable.h"
#include "Parser.h"
#include "XmlElement.h"

namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;

// The entries are copied out as owning strings in the table's iteration order, so comparing the
// result checks key order and repeated keys as well as values, and it stays usable after the root
// and the table are gone.
Entries tableOf(const std::string& document) {
    Vesk::Parser parser(document.data(), document.size());
    Vesk::XmlElement::Ptr root = Vesk::XmlElement::read(parser);
    Sonalith::ConstantTable table;
    Sonalith::buildConstantTable(*root, table);
    return Entries(table.begin(), table.end());
}

TEST(ConstantTable, PriorityAndLastWriterWins) {
    // Within one constant, target beats gain and gain beats fs_48000, whatever order they are
    // written in: gain='6' target='5' gives 5. A value taken from fs_48000 is stored under
    // "frequency" instead of the element's name, so x with 10 and then y with 20 leave the single
    // entry 20. A constant named frequency shares that key, and the later of the two wins.
    struct {
        const char* constants;  // the content of <device_data>
        Entries expected;
    } cases[] = {
        {"", {}},
        {"<constant/>", {}},
        {"<constant><a target='1'/><b gain='2'/><c fs_48000='3'/></constant>",
         {{"a", "1"}, {"b", "2"}, {"frequency", "3"}}},
        {"<constant><a gain='6' target='5'/></constant>", {{"a", "5"}}},
        {"<constant><a target='5' fs_48000='9'/></constant>", {{"a", "5"}}},
        {"<constant><a target='1'/><a target='2'/></constant>", {{"a", "2"}}},
        {"<constant><x fs_48000='10'/><y fs_48000='20'/></constant>", {{"frequency", "20"}}},
        {"<constant><frequency gain='1'/><x fs_48000='2'/></constant>", {{"frequency", "2"}}},
        {"<constant><x fs_48000='2'/><frequency gain='1'/></constant>", {{"frequency", "1"}}},
        {"<constant><a Target='1' fs_48000='2'/></constant>", {{"frequency", "2"}}},
        {"<constant><a target=' 1 '/><b gain='loud'/><c target=''/></constant>",
         {{"a", " 1 "}, {"b", "loud"}, {"c", ""}}},
        // A constant with none of the three attributes is skipped.
        {"<constant><x fs_48000='1'/><odd other='2'/></constant>", {{"frequency", "1"}}},
        // Only the first constant element, and only a direct child of the root.
        {"<constant><a target='1'/></constant><constant><b target='2'/></constant>", {{"a", "1"}}},
        {"<endpoint><constant><a target='1'/></constant></endpoint>", {}},
        {"<ns:constant><a target='1'/></ns:constant>", {{"a", "1"}}},
        // Byte-wise key order.
        {"<constant><b target='1'/><B target='2'/><ab target='3'/></constant>",
         {{"B", "2"}, {"ab", "3"}, {"b", "1"}}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(tableOf(std::string("<device_data>") + c.constants + "</device_data>"),
                  c.expected)
            << c.constants;
    }
}

// The order of std::string's compare, also where keys share eight bytes or more.
TEST(ConstantTable, KeysInByteOrderWhateverTheirLength) {
    // "gain_002" is exactly eight bytes and a prefix of "gain_0023", while the gain_0017 keys
    // differ only after their ninth byte. The keys from \x80 up would sort before "A" if bytes
    // were compared as signed char.
    const std::vector<std::string> sorted = {"",
                                             "A",
                                             "gain_0017",
                                             "gain_00170",
                                             "gain_0017\x01",
                                             "gain_0023",
                                             "gain_002",
                                             "gain_00230",
                                             "target_0001_long_name",
                                             "target_0001_long_namf",
                                             "z",
                                             "\x7F",
                                             "\x80",
                                             "\xC3\xA9t\xC3\xA9",
                                             "\xFF"};
    // The list above is not fully in order, so std::sort gives the reference: "gain_0017", then
    // "gain_0017\x01", then "gain_00170", since a prefix comes first and \x01 is below '0'.
    std::vector<std::string> expected = sorted;
    std::sort(expected.begin(), expected.end());
    Sonalith::ConstantTable table;
    // Going backwards, from "\xFF" down to the empty key, makes the table place new keys ahead of
    // ones it already holds.
    for (auto it = sorted.rbegin(); it != sorted.rend(); ++it)
        table.insert_or_assign(*it, "v");
    std::vector<std::string> keys;
    for (const auto& entry : table)
        keys.push_back(entry.first);
    EXPECT_EQ(keys, expected);
    for (const std::string& key : sorted)
        EXPECT_EQ(Sonalith::lookupConstant(table, key), "v") << key;
    // Near misses must throw: the first is an eight-byte prefix of stored keys, the second differs
    // from "gain_00170" in its last byte only.
    EXPECT_THROW(Sonalith::lookupConstant(table, "gain_001"), std::out_of_range);
    EXPECT_THROW(Sonalith::lookupConstant(table, "gain_00171"), std::out_of_range);
}

TEST(ConstantTable, StrictLookupRaisesForAbsentKeys) {
    Sonalith::ConstantTable table{{"low", "-6"}};
    EXPECT_EQ(Sonalith::lookupConstant(table, "low"), "-6");
    EXPECT_THROW(Sonalith::lookupConstant(table, "Low"), std::out_of_range);
    EXPECT_THROW(Sonalith::lookupConstant(table, "low "), std::out_of_range);
    // A failed lookup must not add its key, as operator[] of std::map would.
    EXPECT_EQ(table.size(), 1u);
}

}  // namespace
