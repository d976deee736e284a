// The constant table of many constants, in file order or in none, and of keys
// that differ only late or only in their length: what comes out of the array and
// its index must be what an ordered map gives.
#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "ConstantTable.h"
#include "Parser.h"
#include "XmlElement.h"

namespace {

using Oracle = std::map<std::string, std::string>;

std::vector<std::pair<std::string, std::string>> entriesOf(const Sonalith::ConstantTable& t) {
    return {t.begin(), t.end()};
}

std::vector<std::pair<std::string, std::string>> entriesOf(const Oracle& o) {
    return {o.begin(), o.end()};
}

// Lookups of every key, and of keys one byte shorter or longer, agree with the map.
void expectSameLookups(const Sonalith::ConstantTable& table, const Oracle& oracle,
                       const std::string& what) {
    for (const auto& [key, value] : oracle) {
        EXPECT_EQ(Sonalith::lookupConstant(table, key), value) << what << ": " << key;
        for (const std::string& other : {key + "_", key + '\0', key.substr(0, key.size() / 2)}) {
            if (oracle.count(other) == 0) {
                EXPECT_THROW(Sonalith::lookupConstant(table, other), std::out_of_range)
                    << what << ": " << other;
            }
        }
    }
}

// Constants of a file in the order a generator gives them; repeats change the value.
TEST(ConstantLookup, ManyConstantsInAnyOrderLastWriterWins) {
    struct {
        const char* what;
        std::size_t count;
        std::size_t stride;  // 1: in order; else visits 0..count-1 out of order
        std::size_t repeats;
    } cases[] = {
        {"in order", 3000, 1, 0},
        {"one out of place", 300, 1, 1},
        {"no order", 3000, 1237, 0},
        {"no order, repeated", 3000, 1237, 700},
    };
    for (const auto& c : cases) {
        std::string document = "<device_data><constant>";
        Oracle oracle;
        auto add = [&](std::size_t i, const std::string& value) {
            const std::string name = "gain_band_" + std::to_string(i) + "_of_the_long_names";
            document += "<" + name + " gain='" + value + "'/>";
            oracle[name] = value;
        };
        for (std::size_t k = 0; k < c.count; ++k)
            add(k * c.stride % c.count, std::to_string(k));
        for (std::size_t k = 0; k < c.repeats; ++k)
            add(k * 7 % c.count, "again" + std::to_string(k));
        document += "<r fs_48000='48000'/></constant></device_data>";
        oracle["frequency"] = "48000";

        Vesk::Parser parser(document.data(), document.size());
        const Vesk::XmlElement::Ptr root = Vesk::XmlElement::read(parser);
        Sonalith::ConstantTable table;
        Sonalith::buildConstantTable(*root, table);
        EXPECT_EQ(entriesOf(table), entriesOf(oracle)) << c.what;
        expectSameLookups(table, oracle, c.what);
    }
}

// Keys of every length up to past two words that share all but their last
// byte, or are prefixes of one another, or hold NUL bytes.
TEST(ConstantLookup, KeysThatDifferOnlyLateOrInLength) {
    Sonalith::ConstantTable table;
    Oracle oracle;
    for (std::size_t n = 0; n <= 40; ++n) {
        for (const char last : {'a', 'b', '\0'}) {
            const std::string key = std::string(n, 'k') + last;
            const std::string value = std::to_string(n) + last;
            table.insert_or_assign(key, value);
            oracle[key] = value;
        }
        table.insert_or_assign(std::string(n, 'k'), "prefix");
        oracle[std::string(n, 'k')] = "prefix";
    }
    EXPECT_EQ(entriesOf(table), entriesOf(oracle));
    expectSameLookups(table, oracle, "insert_or_assign");

    // The same pairs at once, in reverse, through the list constructor: of two
    // pairs with one key the first stays.
    Sonalith::ConstantTable listed{{"b", "1"}, {"a", "2"}, {"b", "3"}, {"", "4"}};
    EXPECT_EQ(entriesOf(listed), (entriesOf(Oracle{{"", "4"}, {"a", "2"}, {"b", "1"}})));
    expectSameLookups(listed, Oracle{{"", "4"}, {"a", "2"}, {"b", "1"}}, "list");
}

}  // namespace
