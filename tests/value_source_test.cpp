// Where an entry's value comes from, as the renderers and the tool both read
// it: the first attribute alone, and an entry with children gives items.
#include <gtest/gtest.h>

#include <string>

#include "ParsedTree.h"
#include "ValueSource.h"
#include "XmlElement.h"

namespace {

using Sonalith::ValueKind;
using Sonalith::valueSourceOf;

// One entry and what valueSourceOf and givesItems must say about it. The kind and the attribute
// are separate: a first attribute called "name" gives kEmpty but is still reported.
struct Case {
    const char* entry;
    ValueKind kind;
    const char* attribute;  // the name of the attribute it reports, or null
    bool items;
};

// Order decides between value and preset, the case of the name counts, and a "value" behind
// another attribute is not looked at. Items depend on children alone, with or without a value.
const Case kCases[] = {
    {"<e value='1'/>", ValueKind::kText, "value", false},
    {"<e preset='low' value='1'/>", ValueKind::kConstant, "preset", false},
    {"<e value='1' preset='low'/>", ValueKind::kText, "value", false},
    {"<e name='x' value='1'/>", ValueKind::kEmpty, "name", false},
    {"<e Value='1'/>", ValueKind::kEmpty, "Value", false},
    {"<e/>", ValueKind::kEmpty, nullptr, false},
    {"<e value='1'><i preset='low'/></e>", ValueKind::kText, "value", true},
    {"<e><i/></e>", ValueKind::kEmpty, nullptr, true},
};

TEST(ValueSource, TheFirstAttributeAloneGivesTheValue) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.entry);
        const testing_tree::ParsedTree tree(c.entry);
        ASSERT_TRUE(tree.root);
        const Sonalith::ValueSource source = valueSourceOf(*tree.root);
        EXPECT_EQ(source.kind, c.kind);
        if (c.attribute) {
            // Must stop the test on null, because the next line reads through the pointer.
            ASSERT_NE(source.attribute, nullptr);
            EXPECT_EQ(source.attribute->name(), c.attribute);
        } else {
            EXPECT_EQ(source.attribute, nullptr);
        }
        EXPECT_EQ(Sonalith::givesItems(*tree.root), c.items);
    }
}

// Unlike an entry, a setting is searched past other attributes. Of two called "value" the first
// one counts, and "Value" is not a match.
TEST(ValueSource, ASettingTakesItsValueWhereverItStands) {
    const testing_tree::ParsedTree tree("<s name='x' value='1' value='2'/>");
    ASSERT_TRUE(tree.root);
    const Vesk::XmlAttribute* value = Sonalith::settingValueOf(*tree.root);
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->value(), "1");
    EXPECT_EQ(Sonalith::settingValueOf(*testing_tree::ParsedTree("<s Value='1'/>").root), nullptr);
}

}  // namespace
