// The element tree. An element owns its attributes and children; the root owns
// the whole tree, and destroying the root frees everything at once.
//
// A tree is one block of memory owned by its root (see TreeBuffer.h), its
// elements in document order, each a small record followed by its own copies
// of its tag name, its attributes and its text, each NUL-terminated; an
// element's first child follows it. Texts are byte strings exactly as the
// document holds them; the views returned here stay valid until the root is
// destroyed, and remain NUL-terminated at their end (data()[size()] == '\0').
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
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

// A 32-bit count kept in four bytes at any address: the records of a tree are
// packed without padding between them.
class Count32 {
  public:
    std::uint32_t get() const {
        std::uint32_t value;
        std::memcpy(&value, bytes_, sizeof value);
        return value;
    }
    void set(std::uint32_t value) { std::memcpy(bytes_, &value, sizeof value); }

  private:
    unsigned char bytes_[4];
};
}  // namespace detail

class XmlAttribute {
  public:
    // Always empty: attribute names are not split at a colon.
    std::string_view prefix() const { return {}; }
    // As written, colons included; may be empty.
    std::string_view name() const { return {bytes(), nameLength_.get()}; }
    // The bytes between the quotes: not trimmed, not unescaped.
    std::string_view value() const { return {bytes() + nameLength_.get() + 1, valueLength_.get()}; }

    XmlAttribute(const XmlAttribute&) = delete;
    XmlAttribute& operator=(const XmlAttribute&) = delete;

  private:
    template <bool>
    friend class detail::TreeBuilder;
    friend class XmlElement;
    XmlAttribute() = default;

    // The record is followed by the name, a NUL, the value and a NUL.
    const char* bytes() const { return reinterpret_cast<const char*>(this) + sizeof(XmlAttribute); }
    // Where the bytes of this attribute end: the next attribute, or what follows them.
    const char* following() const { return bytes() + nameLength_.get() + valueLength_.get() + 2; }

    detail::Count32 nameLength_;
    detail::Count32 valueLength_;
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
    std::string_view prefix() const {
        const std::uint32_t offset = nameOffset_.get();
        return {tag(), offset ? offset - 1 : 0};
    }
    // The tag name after its first colon (later colons stay), or the whole tag name.
    std::string_view name() const {
        const std::uint32_t offset = nameOffset_.get();
        return {tag() + offset, tagLength_.get() - offset};
    }
    // Trimmed text before the first child or the close tag; text after a child
    // is not kept. Found past the attributes: linear in their number.
    std::string_view text() const {
        const std::uint32_t length = textLength_.get();
        // An empty text is the NUL after the tag name.
        return length ? std::string_view(afterAttributes(), length)
                      : std::string_view(tag() + tagLength_.get(), 0);
    }

    class AttributeList {
      public:
        class iterator {
          public:
            using value_type = XmlAttribute;
            using reference = const XmlAttribute&;
            using pointer = const XmlAttribute*;
            using difference_type = std::ptrdiff_t;
            using iterator_category = std::forward_iterator_tag;

            iterator() = default;
            reference operator*() const { return *at(); }
            pointer operator->() const { return at(); }
            iterator& operator++() {
                bytes_ = at()->following();
                return *this;
            }
            iterator operator++(int) {
                iterator old = *this;
                ++*this;
                return old;
            }
            bool operator==(const iterator& o) const { return bytes_ == o.bytes_; }
            bool operator!=(const iterator& o) const { return bytes_ != o.bytes_; }

          private:
            friend class AttributeList;
            explicit iterator(const char* bytes) : bytes_(bytes) {}
            const XmlAttribute* at() const {
                return std::launder(reinterpret_cast<const XmlAttribute*>(bytes_));
            }
            const char* bytes_ = nullptr;
        };

        iterator begin() const { return iterator(first_); }
        iterator end() const { return iterator(last_); }
        std::size_t size() const { return count_; }
        bool empty() const { return count_ == 0; }
        // The attribute at index, by walking from the first: linear in index.
        const XmlAttribute& operator[](std::size_t index) const {
            iterator it = begin();
            while (index--)
                ++it;
            return *it;
        }

      private:
        friend class XmlElement;
        AttributeList(const char* first, const char* last, std::uint32_t count)
            : first_(first), last_(last), count_(count) {}
        const char* first_;
        const char* last_;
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
                element_ = element_->nextSibling();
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
    AttributeList attributes() const {
        const char* const first = tag() + tagLength_.get() + 1;
        return {first, attributeCount_.get() ? afterAttributes() : first, attributeCount_.get()};
    }
    // Direct children in document order. The first is found past the attributes:
    // linear in their number.
    ChildList children() const {
        const std::uint32_t count = childCount_.get();
        return {count ? firstChild() : nullptr, count};
    }
    std::size_t childCount() const { return childCount_.get(); }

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

    // The record is followed by the tag name and a NUL, the attributes, and the
    // text and a NUL when the text is not empty; then comes the first child.
    const char* tag() const { return reinterpret_cast<const char*>(this) + sizeof(XmlElement); }
    const char* afterAttributes() const {
        const char* p = tag() + tagLength_.get() + 1;
        for (std::uint32_t i = attributeCount_.get(); i != 0; --i)
            p = std::launder(reinterpret_cast<const XmlAttribute*>(p))->following();
        return p;
    }
    const XmlElement* firstChild() const {
        const std::uint32_t length = textLength_.get();
        return std::launder(
            reinterpret_cast<const XmlElement*>(afterAttributes() + (length ? length + 1 : 0)));
    }
    const XmlElement* nextSibling() const {
        const std::uint32_t distance = next_.get();
        return distance ? std::launder(reinterpret_cast<const XmlElement*>(
                              reinterpret_cast<const char*>(this) + distance))
                        : nullptr;
    }

    detail::Count32 next_;        // bytes from this record to the next sibling's; 0: none
    detail::Count32 tagLength_;   // prefix, colon and name
    detail::Count32 nameOffset_;  // 0, or one past the first colon of the tag name
    detail::Count32 textLength_;
    detail::Count32 attributeCount_;
    detail::Count32 childCount_;
};

}  // namespace Vesk
