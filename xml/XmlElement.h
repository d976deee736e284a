// The element tree. An element owns its attributes and children; the root owns
// the whole tree, and destroying the root frees everything at once.
//
// All of a tree's memory lives in blocks owned by its root (see Arena.h): each
// element is one record followed by its attributes and by its own copies of its
// names, text and values, each NUL-terminated. Texts are byte strings exactly as
// the document holds them; the views returned here stay valid until the root is
// destroyed, and remain NUL-terminated at their end (data()[size()] == '\0').
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <new>
#include <string_view>

#include "MessageException.h"

namespace Vesk {

class Parser;
class ReadObserver;
namespace detail {
template <bool kObserved>
class TreeBuilder;
}

class XmlAttribute {
  public:
    // Always empty: attribute names are not split at a colon.
    std::string_view prefix() const { return {}; }
    // As written, colons included; may be empty.
    std::string_view name() const { return {name_, nameLength_}; }
    // The bytes between the quotes: not trimmed, not unescaped.
    std::string_view value() const { return {name_ + nameLength_ + 2, valueLength_}; }

  private:
    template <bool>
    friend class detail::TreeBuilder;
    XmlAttribute() = default;

    // The name and its NUL, one more byte, then the value and its NUL: the layout
    // of name="value" as a document writes it, with NULs for '=' and the last quote.
    const char* name_;
    std::uint32_t nameLength_;
    std::uint32_t valueLength_;
};

class XmlElement {
  public:
    class Exception : public detail::MessageException {
      public:
        using MessageException::MessageException;
    };

    // Owning pointer to a root element: releases the root's whole tree.
    struct Deleter {
        void operator()(const XmlElement* root) const noexcept;
    };
    using Ptr = std::unique_ptr<XmlElement, Deleter>;

    // Reads one element, with everything inside it, from the parser's current
    // position (anywhere before its '<'), leaving the cursor after its end.
    // Raises Parser::Exception or XmlElement::Exception for a bad document and
    // std::bad_alloc when memory runs out; nothing of a failed tree survives.
    // Elements nest at most kMaxDepth levels deep (the root is level 1): hosts
    // walk the tree recursively, and an unbounded depth is a trivial attack.
    static Ptr read(Parser& parser);
    // The same reading, reporting to observer what it reads and passes over.
    static Ptr read(Parser& parser, ReadObserver& observer);
    static constexpr std::size_t kMaxDepth = 1000;

    // The tag name before its first colon; empty when it has none.
    std::string_view prefix() const { return {tag(), nameOffset_ ? nameOffset_ - 1 : 0}; }
    // The tag name after its first colon (later colons stay), or the whole tag name.
    std::string_view name() const { return {tag() + nameOffset_, tagLength_ - nameOffset_}; }
    // Trimmed text before the first child or the close tag; text after a child is not kept.
    std::string_view text() const { return {tag() + textOffset_, textLength_}; }

    class AttributeList {
      public:
        const XmlAttribute* begin() const { return first_; }
        const XmlAttribute* end() const { return first_ + count_; }
        std::size_t size() const { return count_; }
        bool empty() const { return count_ == 0; }
        const XmlAttribute& operator[](std::size_t i) const { return first_[i]; }

      private:
        friend class XmlElement;
        AttributeList(const XmlAttribute* first, std::uint32_t count)
            : first_(first), count_(count) {}
        const XmlAttribute* first_;
        std::uint32_t count_;
    };

    class ChildList {
      public:
        class iterator {
          public:
            using value_type = XmlElement;
            using reference = const XmlElement&;
            using pointer = const XmlElement*;
            using difference_type = std::ptrdiff_t;
            using iterator_category = std::forward_iterator_tag;

            explicit iterator(const XmlElement* e = nullptr) : element_(e) {}
            reference operator*() const { return *element_; }
            pointer operator->() const { return element_; }
            iterator& operator++() {
                element_ = element_->next_;
                return *this;
            }
            iterator operator++(int) {
                iterator old = *this;
                ++*this;
                return old;
            }
            bool operator==(const iterator& o) const { return element_ == o.element_; }
            bool operator!=(const iterator& o) const { return element_ != o.element_; }

          private:
            const XmlElement* element_;
        };

        iterator begin() const { return iterator(first_); }
        iterator end() const { return iterator(); }
        std::size_t size() const { return count_; }
        bool empty() const { return count_ == 0; }

      private:
        friend class XmlElement;
        ChildList(const XmlElement* first, std::uint32_t count) : first_(first), count_(count) {}
        const XmlElement* first_;
        std::uint32_t count_;
    };

    // In start-tag order.
    AttributeList attributes() const { return {attributeArray(), attributeCount_}; }
    // Direct children in document order.
    ChildList children() const { return {firstChild_, childCount_}; }
    std::size_t childCount() const { return childCount_; }

    // First direct child whose local name (prefix ignored) equals name; null when none.
    const XmlElement* findChild(std::string_view name) const;
    // First attribute whose name equals name; null when none.
    const XmlAttribute* findAttribute(std::string_view name) const;

    XmlElement(const XmlElement&) = delete;
    XmlElement& operator=(const XmlElement&) = delete;

  private:
    template <bool>
    friend class detail::TreeBuilder;
    XmlElement() = default;

    const XmlAttribute* attributeArray() const {
        return std::launder(reinterpret_cast<const XmlAttribute*>(
            reinterpret_cast<const char*>(this) + sizeof(XmlElement)));
    }
    const char* tag() const {
        return reinterpret_cast<const char*>(attributeArray() + attributeCount_);
    }

    // The record is followed by attributeCount_ attributes, then by a copy of the
    // document's bytes from the tag name to the end of the text (or of the start
    // tag, when the text is empty) and a NUL. In that copy a NUL ends the tag name,
    // each attribute's name and value, and the text; the bytes between them are
    // left as they were and never read.
    XmlElement* firstChild_ = nullptr;
    XmlElement* next_ = nullptr;  // next sibling
    std::uint32_t tagLength_ = 0;
    std::uint32_t nameOffset_ = 0;  // 0, or one past the first colon of the tag name
    std::uint32_t textOffset_ = 0;  // from the tag name
    std::uint32_t textLength_ = 0;
    std::uint32_t attributeCount_ = 0;
    std::uint32_t childCount_ = 0;
};

}  // namespace Vesk
