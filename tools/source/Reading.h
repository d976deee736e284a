// A tuning file read by the library's own reader while an observer takes
// notes: the tree, where each of its elements, attributes and close tags
// stands in the bytes, and what the reading passed over without keeping. lint
// explains a file from these notes instead of parsing it a second way, so the
// two cannot drift, and the editor's features find constructs by offset in
// the same notes. Offsets count bytes from the start of the file; every end is
// one past the last byte.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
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
    // After "=", the unquoted value up to white space or the tag's end
    // (`target=-6`); valueBegin == valueEnd when there is none.
    std::size_t valueBegin = 0, valueEnd = 0;
    bool hasValue() const { return valueEnd > valueBegin; }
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
    std::size_t nameEnd;  // the tag name is [lt + 1, nameEnd)
    std::size_t tagEnd;   // past the start tag's '>'
    std::size_t closeLt;  // the close tag's '<'; tagEnd for an empty element
    std::size_t end;      // past the close tag's '>'; tagEnd for an empty element
    std::size_t parent;   // its parent's index in Reading::elements; the root its own
};

struct AttributePlace {
    const Vesk::XmlAttribute* attribute;
    std::size_t name;        // its name
    std::size_t valueBegin;  // past the opening quote
    std::size_t valueEnd;    // the closing quote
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

    // The close tags, [lt, end) each, in the order of the bytes.
    std::vector<std::pair<std::size_t, std::size_t>> closeTags;
    // Bytes passed over that are not white space, trimmed at both ends, [begin,
    // end) each, in the order of the bytes: text after a child, after a skipped
    // item, before the root, and what follows a close tag's name.
    std::vector<std::pair<std::size_t, std::size_t>> passedRuns;

    // LINE:COLUMN and editor positions of the bytes.
    LineIndex lines{std::string_view()};

    // An element's '<', an attribute's name. Raise std::out_of_range for what
    // is not in the tree.
    std::size_t offset(const Vesk::XmlElement& element) const;
    std::size_t offset(const Vesk::XmlAttribute& attribute) const;
    // Where an element or attribute of the tree stands; null for one that is not.
    const ElementPlace* place(const Vesk::XmlElement& element) const;
    const AttributePlace* place(const Vesk::XmlAttribute& attribute) const;

    // The innermost element whose bytes hold offset; null outside the root.
    const ElementPlace* elementAt(std::size_t offset) const;
    const ElementPlace& parentOf(const ElementPlace& place) const { return elements[place.parent]; }
    bool isRoot(const ElementPlace& place) const { return &parentOf(place) == &place; }
    // The attribute of element whose name or quoted value holds offset, or null.
    const AttributePlace* attributeAt(const ElementPlace& element, std::size_t offset) const;

    // Where the construct that begins at offset ends: an element's start tag,
    // an attribute with its value, a dropped name with its value, a close tag,
    // a comment or other skipped item, a run of text; offset + 1 (at most the
    // end) for anything else.
    std::size_t constructEnd(std::size_t offset) const;
};

// Reads bytes as OpenTuningFile does, taking the notes above. bytes must
// outlive the result.
Reading readWithPositions(std::string_view bytes);

// The same, asking stop every few thousand elements; none once it says true.
std::optional<Reading> readWithPositions(std::string_view bytes, const std::function<bool()>& stop);

}  // namespace Sonalith::Tool
