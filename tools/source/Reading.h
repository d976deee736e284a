// A tuning file read by the library's own reader while an observer takes
// notes: the tree, where each of its elements and attributes stands in the
// bytes, and what the reading passed over without keeping. lint explains a file
// from these notes instead of parsing it a second way, so the two cannot drift.
// Offsets count bytes from the start of the file.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "XmlElement.h"
#include "source/Document.h"

namespace Sonalith::Tool {

// An element with content, its close tag not read yet; a copy, for messages
// about a reading that failed and took its tree with it.
struct OpenElement {
    std::string prefix;
    std::string name;
    std::size_t lt;  // its '<'
};

// A declaration, comment, CDATA section or processing instruction, skipped
// where an element may start.
struct SkippedItem {
    std::size_t lt;
    std::size_t gt;                  // the '>' where the reader took it to end
    const Vesk::XmlElement* parent;  // null before the root
};

// A name in a start tag that stored no attribute: no quoted value followed it.
struct DroppedName {
    std::size_t name, nameEnd;  // the name's bytes
    std::size_t next;           // where the reader went on
    const Vesk::XmlElement* element;
};

// Bytes other than space, tab, CR and LF in an element's content that the
// reader passed over: after a child's end, or after a skipped item.
struct PassedText {
    std::size_t begin, end;  // begin is the first byte that is not white space
    const Vesk::XmlElement* parent;
    bool afterItem;  // else after a child element
};

// What the reader did last before it failed: where it stood when it went on
// to the next '<', if it had found one.
struct LastStep {
    enum Kind { kNothing, kElement, kOpenElement, kItem, kPassed, kCloseTag } kind = kNothing;
    std::size_t at = 0;                 // the start of what was read last
    std::optional<std::size_t> nextLt;  // the '<' the reader stepped to after it
};

struct ElementPlace {
    const Vesk::XmlElement* element;
    std::size_t lt;    // its '<'
    std::size_t text;  // its kept text; kNoText when it has none
    static constexpr std::size_t kNoText = static_cast<std::size_t>(-1);
};

struct AttributePlace {
    const Vesk::XmlAttribute* attribute;
    std::size_t name;  // its name
};

struct Reading {
    std::string_view bytes;
    Vesk::XmlElement::Ptr root;          // null when reading failed
    std::optional<ReadFailure> failure;  // the reader's whole message and position

    // Where each element and attribute of the tree stands, in document order,
    // which is also the order of their addresses in the tree's block. Valid
    // while root lives; empty after a failure.
    std::vector<ElementPlace> elements;
    std::vector<AttributePlace> attributes;
    std::vector<DroppedName> dropped;
    std::vector<PassedText> passed;
    std::optional<std::size_t> rest;  // where the bytes after the root begin

    // Kept after a failure too (their element pointers are then null).
    std::vector<SkippedItem> items;
    std::vector<OpenElement> open;  // the elements open when reading stopped
    LastStep last;

    // An element's '<', an attribute's name. Raise std::out_of_range for what
    // is not in the tree.
    std::size_t offset(const Vesk::XmlElement& element) const;
    std::size_t offset(const Vesk::XmlAttribute& attribute) const;
};

// Reads bytes as OpenTuningFile does, taking the notes above. bytes must
// outlive the result.
Reading readWithPositions(std::string_view bytes);

// The same, asking stop every few thousand elements; none once it says true.
std::optional<Reading> readWithPositions(std::string_view bytes, const std::function<bool()>& stop);

}  // namespace Sonalith::Tool
