// The walks that make the texts of ParseSettings and ParseTuningData, written
// once over a sink that receives the text as entries. The exports run them over
// sinks that size a text and then write it in one block; renderPresets over an
// OutputBuffer; the tool over one that keeps the entries and, where the host
// gets null, the reason.
//
// A sink has, each returning false when the walk is to stop there (a sink
// that writes into a block of a fixed size and finds it full):
//   header(blockName, entries) a name-only entry "[" blockName "] :", before
//                              the block's entries
//   entry(name, value)         "name=value"
//   beginComposite(name)       "name=", the items to follow
//   item(name, value)          "[" name ":" value "]"
//   itemCut(name)              "[" name, and nothing after it in the entry (asked
//                              only of a sink that cuts at a NUL)
//   endComposite()
// and
//   missing(MissingConstant)   rendering stops there: a constant is absent
//   constant(table, key)       the value of a preset's constant, or null
//   kCutsAtNul                 true when it takes the texts as the host reads
//                              them (each name and value up to its first NUL,
//                              a composite's run of items up to the first NUL
//                              of an item's name), false when it takes them
//                              whole and looks for a NUL itself.
#pragma once

#include <string>
#include <string_view>

#include "Bytes.h"
#include "ConstantTable.h"
#include "Sections.h"
#include "ValueSource.h"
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

// An element's value, by valueSourceOf: the text of "value", the constant a
// "preset" names, or the empty text. False for a preset that names no
// constant.
template <class Sink>
SONALITH_HOT_INLINE bool resolve(const Vesk::XmlElement& element, const ConstantTable& table,
                                 Sink& sink, std::string_view& value) {
    const ValueSource source = valueSourceOf(element);
    switch (source.kind) {
        case ValueKind::kText:
            value = source.attribute->value();
            return true;
        case ValueKind::kConstant:
            if (const std::string* constant = sink.constant(table, source.attribute->value())) {
                value = *constant;
                return true;
            }
            value = {};
            return false;
        case ValueKind::kEmpty:
            break;
    }
    value = {};
    return true;
}

// The constant's name of an element that resolve found to name none.
inline std::string_view presetOf(const Vesk::XmlElement& element) {
    return valueSourceOf(element).attribute->value();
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
    if (!sink.beginComposite(cut<Sink>(entry.name())))
        return false;
    bool ended = false;
    for (const Vesk::XmlElement& item : entry.children()) {
        std::string_view value;
        if (!resolve(item, table, sink, value)) {
            sink.missing(MissingConstant{presetOf(item), &block, &entry, &item});
            return false;
        }
        if (ended)
            continue;
        const std::string_view name = item.name();
        if constexpr (Sink::kCutsAtNul) {
            if (bytes::holdsNul(name)) {
                if (!sink.itemCut(bytes::untilNul(name)))
                    return false;
                ended = true;
                continue;
            }
        }
        if (!sink.item(name, cut<Sink>(value)))
            return false;
    }
    return sink.endComposite();
}

}  // namespace render

// The header of block, then one entry per child of it; false where the sink
// stops, and, after sink.missing, at the first preset that names no constant.
template <class Sink>
bool renderBlock(const Vesk::XmlElement& block, const ConstantTable& table, Sink& sink) {
    if (!sink.header(block.name(), block.childCount()))
        return false;
    for (const Vesk::XmlElement& entry : block.children()) {
        if (givesItems(entry)) {
            if (!render::composite(block, entry, table, sink))
                return false;
            continue;
        }
        std::string_view value;
        if (!render::resolve(entry, table, sink, value)) {
            sink.missing(MissingConstant{render::presetOf(entry), &block, &entry, nullptr});
            return false;
        }
        if (!sink.entry(render::cut<Sink>(entry.name()), render::cut<Sink>(value)))
            return false;
    }
    return true;
}

// The text of a selected profile: the "frequency" line, then its first
// tuning-cp block and its first tuning-vlldp block, in that order whatever
// the file's, each left out when the profile lacks it. False where the sink
// stops, and, after sink.missing, when a constant it needs is absent.
template <class Sink>
bool renderProfile(const Vesk::XmlElement& profile, const ConstantTable& table, Sink& sink) {
    const auto frequency = table.find("frequency");
    if (frequency == table.end()) {
        sink.missing(MissingConstant{"frequency", nullptr, nullptr, nullptr});
        return false;
    }
    if (!sink.entry("frequency", render::cut<Sink>(frequency->second)))
        return false;
    for (const std::string_view name : kTuningBlocks) {
        if (const Vesk::XmlElement* block = profile.findChild(name)) {
            if (!renderBlock(*block, table, sink))
                return false;
        }
    }
    return true;
}

// The entries of ParseSettings: name=value for each child of root's first
// "setting" child; a setting without "value" still gives its line, with
// nothing after "=". False where the sink stops.
template <class Sink>
bool renderSettingsTo(const Vesk::XmlElement& root, Sink& sink) {
    const Vesk::XmlElement* settings = settingSection(root);
    if (!settings)
        return true;
    for (const Vesk::XmlElement& setting : settings->children()) {
        const Vesk::XmlAttribute* value = settingValueOf(setting);
        if (!sink.entry(render::cut<Sink>(setting.name()),
                        render::cut<Sink>(value ? value->value() : std::string_view())))
            return false;
    }
    return true;
}

}  // namespace Sonalith
