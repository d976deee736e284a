// The walks that make the texts of ParseSettings and ParseTuningData, written
// once over a sink that receives the text as entries. The exports run them over
// sinks that size a text and then write it in one block; renderPresets over an
// OutputBuffer; the tool over one that keeps the entries and, where the host
// gets null, the reason.
//
// A sink has:
//   header(blockName)          a name-only entry "[" blockName "] :"
//   entry(name, value)         "name=value"
//   beginComposite(name)       "name=", the items to follow
//   item(name, value)          "[" name ":" value "]"
//   itemCut(name)              "[" name, and nothing after it in the entry
//   endComposite()
//   missing(MissingConstant)   rendering stops there: a constant is absent
// and kCutsAtNul: true when it takes the texts as the host reads them (each
// name and value up to its first NUL, a composite's run of items up to the
// first NUL of an item's name), false when it takes them whole and looks for
// a NUL itself.
#pragma once

#include <string_view>

#include "Attributes.h"
#include "Bytes.h"
#include "ConstantTable.h"
#include "XmlElement.h"

namespace Sonalith {

// A constant a text needs and the table lacks: "frequency" for the first line
// (block null), else the text of the "preset" of entry, or of its item.
struct MissingConstant {
    std::string_view key;
    const Vesk::XmlElement* block;
    const Vesk::XmlElement* entry;
    const Vesk::XmlElement* item;  // null for a simple entry
};

namespace render {

// An element's value by its first attribute alone: "value" is the text itself,
// "preset" names a constant; any other name, or no attribute, is the empty
// text. False for a preset that names no constant.
SONALITH_HOT_INLINE bool resolve(const Vesk::XmlElement& element, const ConstantTable& table,
                                 std::string_view& value) {
    value = {};
    const auto attributes = element.attributes();
    if (attributes.empty())
        return true;
    const Vesk::XmlAttribute& first = attributes[0];
    if (bytes::equal(first.name(), "value")) {
        value = first.value();
    } else if (bytes::equal(first.name(), "preset")) {
        const auto found = table.find(first.value());
        if (found == table.end())
            return false;
        value = found->second;
    }
    return true;
}

inline std::string_view presetOf(const Vesk::XmlElement& element) {
    return element.attributes()[0].value();
}

template <class Sink>
SONALITH_HOT_INLINE std::string_view cut(std::string_view text) {
    if constexpr (Sink::kCutsAtNul)
        return bytes::untilNul(text);
    return text;
}

// One entry with children: an item for each, in document order. Every item is
// resolved, also those after a name that ends the run.
template <class Sink>
bool composite(const Vesk::XmlElement& block, const Vesk::XmlElement& entry,
               const ConstantTable& table, Sink& sink) {
    sink.beginComposite(cut<Sink>(entry.name()));
    bool ended = false;
    for (const Vesk::XmlElement& item : entry.children()) {
        std::string_view value;
        if (!resolve(item, table, value)) {
            sink.missing(MissingConstant{presetOf(item), &block, &entry, &item});
            return false;
        }
        if (ended)
            continue;
        const std::string_view name = item.name();
        if constexpr (Sink::kCutsAtNul) {
            if (bytes::holdsNul(name)) {
                sink.itemCut(bytes::untilNul(name));
                ended = true;
                continue;
            }
        }
        sink.item(name, cut<Sink>(value));
    }
    sink.endComposite();
    return true;
}

}  // namespace render

// The header of block, then one entry per child of it; false, after
// sink.missing, at the first preset that names no constant.
template <class Sink>
bool renderBlock(const Vesk::XmlElement& block, const ConstantTable& table, Sink& sink) {
    sink.header(block.name());
    for (const Vesk::XmlElement& entry : block.children()) {
        if (entry.childCount() != 0) {
            if (!render::composite(block, entry, table, sink))
                return false;
            continue;
        }
        std::string_view value;
        if (!render::resolve(entry, table, value)) {
            sink.missing(MissingConstant{render::presetOf(entry), &block, &entry, nullptr});
            return false;
        }
        sink.entry(render::cut<Sink>(entry.name()), render::cut<Sink>(value));
    }
    return true;
}

// The text of a selected profile: the "frequency" line, then its first
// tuning-cp block and its first tuning-vlldp block, in that order whatever
// the file's, each left out when the profile lacks it. False, after
// sink.missing, when a constant it needs is absent.
template <class Sink>
bool renderProfile(const Vesk::XmlElement& profile, const ConstantTable& table, Sink& sink) {
    const auto frequency = table.find("frequency");
    if (frequency == table.end()) {
        sink.missing(MissingConstant{"frequency", nullptr, nullptr, nullptr});
        return false;
    }
    sink.entry("frequency", render::cut<Sink>(frequency->second));
    for (const char* name : {"tuning-cp", "tuning-vlldp"}) {
        if (const Vesk::XmlElement* block = profile.findChild(name)) {
            if (!renderBlock(*block, table, sink))
                return false;
        }
    }
    return true;
}

// The entries of ParseSettings: name=value for each child of root's first
// "setting" child; a setting without "value" still gives its line, with
// nothing after "=".
template <class Sink>
void renderSettingsTo(const Vesk::XmlElement& root, Sink& sink) {
    const Vesk::XmlElement* settings = root.findChild("setting");
    if (!settings)
        return;
    for (const Vesk::XmlElement& setting : settings->children()) {
        const Vesk::XmlAttribute* value = attributeNamed(setting, "value");
        sink.entry(render::cut<Sink>(setting.name()),
                   render::cut<Sink>(value ? value->value() : std::string_view()));
    }
}

}  // namespace Sonalith
