// The element tree. An element owns its attributes and children; the root owns
// the whole tree, and destroying the root frees everything at once.
//
// A tree is one block of memory owned by its root (see TreeBuffer.h), its
// elements in document order, each a small record followed by its own copies
// of its tag name, its attributes and its text, each NUL-terminated; an
// element's first child follows it. Texts are byte strings exactly as the
// document holds them; the views returned here stay valid until the root is
// destroyed, and remain NUL-terminated at their end (data()[size()] == '\0').
//
// Records are small because a tuning file is mostly small elements: an element
// takes 16 bytes and an attribute 4, with 16-bit lengths and counts. A record
// whose numbers do not fit is written in a wide form with 32-bit fields
// instead, marked by the largest 16-bit value in its first field.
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
class ByteBlock;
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

// The same for a 16-bit count.
class Count16 {
  public:
    std::uint32_t get() const {
        std::uint16_t value;
        std::memcpy(&value, bytes_, sizeof value);
        return value;
    }
    void set(std::uint32_t value) {
        const auto narrow = static_cast<std::uint16_t>(value);
        std::memcpy(bytes_, &narrow, sizeof narrow);
    }

  private:
    unsigned char bytes_[2];
};

// A 16-bit field holding this stands for a wide record.
constexpr std::uint32_t kWide = 0xFFFF;
}  // namespace detail

class XmlAttribute {
  public:
    // Always empty: attribute names are not split at a colon.
    std::string_view prefix() const { return {}; }
    // As written, colons included; may be empty.
    std::string_view name() const { return {bytes(), nameLength()}; }
    // The bytes between the quotes: not trimmed, not unescaped.
    std::string_view value() const { return {bytes() + nameLength() + 1, valueLength()}; }

    XmlAttribute(const XmlAttribute&) = delete;
    XmlAttribute& operator=(const XmlAttribute&) = delete;

  private:
    template <bool>
    friend class detail::TreeBuilder;
    friend class XmlElement;
    XmlAttribute() = default;

    // The 32-bit lengths of a wide record, which follow its short fields.
    struct Wide {
        detail::Count32 nameLength;
        detail::Count32 valueLength;
    };
    bool wide() const { return nameLength_.get() == detail::kWide; }
    const Wide& wideFields() const {
        return *std::launder(reinterpret_cast<const Wide*>(reinterpret_cast<const char*>(this) +
                                                           sizeof(XmlAttribute)));
    }
    std::uint32_t nameLength() const {
        const std::uint32_t length = nameLength_.get();
        return length != detail::kWide ? length : wideFields().nameLength.get();
    }
    std::uint32_t valueLength() const {
        return !wide() ? valueLength_.get() : wideFields().valueLength.get();
    }

    // The record is followed by the name, a NUL, the value and a NUL.
    const char* bytes() const {
        return reinterpret_cast<const char*>(this) + sizeof(XmlAttribute) +
               (wide() ? sizeof(Wide) : 0);
    }
    // Where the bytes of this attribute end: the next attribute, or what follows them.
    const char* following() const { return bytes() + nameLength() + valueLength() + 2; }

    detail::Count16 nameLength_;  // kWide: the lengths are in Wide
    detail::Count16 valueLength_;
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
    // The same reading of the document that parser reads, held in document
    // (StringUtil::readFileBlock), whose block becomes the tree's: the tree is
    // written over the bytes already read, and document is left empty.
    static Ptr read(Parser& parser, detail::ByteBlock& document);
    static constexpr std::size_t kMaxDepth = 1000;

    // The tag name before its first colon; empty when it has none.
    std::string_view prefix() const {
        const std::uint32_t offset = nameOffset();
        return {tag(), offset ? offset - 1 : 0};
    }
    // The tag name after its first colon (later colons stay), or the whole tag name.
    std::string_view name() const {
        const std::uint32_t offset = nameOffset();
        return {tag() + offset, tagLength() - offset};
    }
    // Trimmed text before the first child or the close tag; text after a child
    // is not kept. Found past the attributes: linear in their number.
    std::string_view text() const {
        const std::uint32_t length = textLength();
        // An empty text is the NUL after the tag name.
        return length ? std::string_view(afterAttributes(), length)
                      : std::string_view(tag() + tagLength(), 0);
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
        const char* const first = tag() + tagLength() + 1;
        const std::uint32_t count = attributeCount();
        return {first, count ? afterAttributes() : first, count};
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

    // The 32-bit numbers of a wide record, which follow its short fields.
    struct Wide {
        detail::Count32 tagLength;
        detail::Count32 nameOffset;
        detail::Count32 attributeCount;
        detail::Count32 textLength;
    };
    bool wide() const { return tagLength_.get() == detail::kWide; }
    const Wide& wideFields() const {
        return *std::launder(reinterpret_cast<const Wide*>(reinterpret_cast<const char*>(this) +
                                                           sizeof(XmlElement)));
    }
    std::uint32_t tagLength() const {
        const std::uint32_t length = tagLength_.get();
        return length != detail::kWide ? length : wideFields().tagLength.get();
    }
    std::uint32_t nameOffset() const {
        return !wide() ? nameOffset_.get() : wideFields().nameOffset.get();
    }
    std::uint32_t attributeCount() const {
        return !wide() ? attributeCount_.get() : wideFields().attributeCount.get();
    }
    std::uint32_t textLength() const {
        return !wide() ? textLength_.get() : wideFields().textLength.get();
    }

    // The record is followed by the tag name and a NUL, the attributes, and the
    // text and a NUL when the text is not empty; then comes the first child.
    const char* tag() const {
        return reinterpret_cast<const char*>(this) + sizeof(XmlElement) +
               (wide() ? sizeof(Wide) : 0);
    }
    const char* afterAttributes() const {
        const char* p = tag() + tagLength() + 1;
        for (std::uint32_t i = attributeCount(); i != 0; --i)
            p = std::launder(reinterpret_cast<const XmlAttribute*>(p))->following();
        return p;
    }
    const XmlElement* firstChild() const {
        const std::uint32_t length = textLength();
        return std::launder(
            reinterpret_cast<const XmlElement*>(afterAttributes() + (length ? length + 1 : 0)));
    }
    const XmlElement* nextSibling() const {
        const std::uint32_t distance = next_.get();
        return distance ? std::launder(reinterpret_cast<const XmlElement*>(
                              reinterpret_cast<const char*>(this) + distance))
                        : nullptr;
    }

    detail::Count32 next_;  // bytes from this record to the next sibling's; 0: none
    detail::Count32 childCount_;
    detail::Count16 tagLength_;   // prefix, colon and name; kWide: the numbers are in Wide
    detail::Count16 nameOffset_;  // 0, or one past the first colon of the tag name
    detail::Count16 attributeCount_;
    detail::Count16 textLength_;
};

}  // namespace Vesk
