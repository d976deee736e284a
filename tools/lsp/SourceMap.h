// Where every element and attribute of a tuning file stands in its bytes, taken
// from the library's own reading through its observer and attached to the tree
// once the tree is final: the reader reports elements and attributes in
// document order, so the n-th report belongs to the n-th element of the
// finished tree in the same order. The editor's features (ranges, hover,
// definition) find constructs by offset here.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "XmlElement.h"

namespace Sonalith::Lsp {

// Byte offsets; every end is one past the last byte.
struct ElementSpan {
    const Vesk::XmlElement* element = nullptr;
    std::size_t parent = 0;   // its index; the root's own
    std::size_t lt = 0;       // its '<'
    std::size_t tagEnd = 0;   // past the start tag's '>'
    std::size_t end = 0;      // past the close tag, or tagEnd for an empty element
    std::size_t closeLt = 0;  // the close tag's '<', or tagEnd for an empty element
    std::size_t nameEnd = 0;  // the tag name is [lt + 1, nameEnd)
};

struct AttributeSpan {
    std::size_t name = 0;        // its name's first byte
    std::size_t valueBegin = 0;  // past the opening quote
    std::size_t valueEnd = 0;    // the closing quote
};

// A name the reader stored no attribute for: [name, nameEnd), and the unquoted
// value after '=' as [valueBegin, valueEnd) when there is one.
struct DroppedSpan {
    std::size_t name, nameEnd;
    std::optional<std::pair<std::size_t, std::size_t>> value;
};

class SourceMap {
  public:
    // Reads bytes as OpenTuningFile does; bytes must outlive the map.
    explicit SourceMap(std::string_view bytes);

    std::string_view bytes() const { return bytes_; }
    // Null when the file does not open.
    const Vesk::XmlElement* root() const { return root_.get(); }

    const ElementSpan* span(const Vesk::XmlElement& element) const;
    const AttributeSpan* span(const Vesk::XmlAttribute& attribute) const;
    const std::vector<DroppedSpan>& dropped() const { return dropped_; }

    // The innermost element whose bytes hold offset, null outside the root.
    const ElementSpan* elementAt(std::size_t offset) const;
    const ElementSpan& parentOf(const ElementSpan& span) const { return elements_[span.parent]; }
    // The attribute of element whose name or quoted value holds offset.
    const Vesk::XmlAttribute* attributeAt(const Vesk::XmlElement& element,
                                          std::size_t offset) const;

    // Where the construct that begins at offset ends: an element's start tag,
    // an attribute with its value, a comment or other skipped item, a run of
    // text; offset + 1 (at most the end) for anything else.
    std::size_t constructEnd(std::size_t offset) const;

  private:
    friend class SourceNotes;
    std::string_view bytes_;
    Vesk::XmlElement::Ptr root_;
    // Sorted vectors rather than hash maps: a 20 MB file holds millions of
    // constructs, filled in document order and looked up by bisection.
    std::vector<ElementSpan> elements_;  // in document order
    std::vector<std::pair<const Vesk::XmlElement*, std::size_t>> elementIndex_;    // by address
    std::vector<std::pair<const Vesk::XmlAttribute*, AttributeSpan>> attributes_;  // by address
    std::vector<DroppedSpan> dropped_;
    std::vector<std::pair<std::size_t, std::size_t>> constructs_;  // first byte, end; by first
};

}  // namespace Sonalith::Lsp
