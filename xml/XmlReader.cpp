// Reading a document into an element tree. The reader walks the document in
// one forward pass with an explicit stack of open elements rather than by
// recursion, so the depth of a document never touches the machine stack.
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

#include "Arena.h"
#include "Parser.h"
#include "ReadObserver.h"
#include "Scan.h"
#include "XmlElement.h"

namespace Vesk {

static_assert(std::is_trivially_destructible_v<XmlElement> &&
                  std::is_trivially_destructible_v<XmlAttribute>,
              "tree teardown frees blocks without running destructors");
static_assert(sizeof(XmlElement) % detail::Arena::kAlignment == 0 &&
                  alignof(XmlAttribute) <= detail::Arena::kAlignment,
              "attribute records follow the element record directly");

namespace detail {

namespace {

// Bytes that may start an element name: ASCII letters, '_', ':' and 0x80..0xFF.
struct NameStart {
    bool member[256] = {};
    constexpr NameStart() {
        for (int c = 'A'; c <= 'Z'; ++c)
            member[c] = true;
        for (int c = 'a'; c <= 'z'; ++c)
            member[c] = true;
        member[static_cast<unsigned char>('_')] = true;
        member[static_cast<unsigned char>(':')] = true;
        for (int c = 0x80; c <= 0xFF; ++c)
            member[c] = true;
    }
};
constexpr NameStart kNameStart;

std::uint32_t length32(std::size_t n) {
    return static_cast<std::uint32_t>(n);
}

// Just after the last '>' of [begin, end), or begin when there is none.
const char* afterLastClose(const char* begin, const char* end) {
    for (const char* p = end; p != begin; --p) {
        if (p[-1] == '>')
            return p;
    }
    return begin;
}

static_assert(Bytes::kTagNameStop.contains('>') && Bytes::kAttributeNameEnd.contains('>') &&
                  Bytes::kCloseNameEnd.contains('>') && !Bytes::kSpace.contains('>') &&
                  !Bytes::kBeforeValue.contains('>'),
              "the last '>' bounds every scan of the reader");

}  // namespace

// The reader works on its own cursor, a local pointer that the compiler can keep
// in a register, and hands it back to the parser when it is done or fails. Every
// move fails as the parser's move of the same name would, with the same message
// and the cursor in the same place.
//
// kObserved builds the reader that reports to a ReadObserver; without it every
// report compiles to nothing.
template <bool kObserved>
class TreeBuilder {
  public:
    TreeBuilder(Parser& parser, ReadObserver* observer)
        : parser_(parser),
          end_(parser.end()),
          bounded_(afterLastClose(parser.current(), parser.end())),
          arena_(static_cast<std::size_t>(parser.end() - parser.current())),
          observer_(observer) {}

    XmlElement::Ptr build() {
        bool open = false;
        const char* p = passSkipped(parser_.current());
        XmlElement* root = readStartTag(p, open);
        if (open) {
            stack_.push_back({root, nullptr});
            p = readContent(p);
        } else if constexpr (kObserved) {
            observer_->rootEnded(p);
        }
        parser_.seek(p);
        arena_.release();
        return XmlElement::Ptr(root);
    }

  private:
    struct Frame {
        XmlElement* element;
        XmlElement* lastChild;
    };
    struct PendingAttribute {
        const char* name;
        std::size_t nameLength;
        const char* value;
        std::size_t valueLength;
    };

    [[noreturn]] void failAt(const char* p, const char* message) {
        parser_.seek(p);
        parser_.fail(message);
    }
    [[noreturn]] void failPastEnd() { failAt(end_, "Parse past end of buffer"); }

    // Parser::skipTo followed by Parser::expect: the position after the next byte.
    const char* passNext(const char* p, char byte) {
        if (p != end_)
            p = findByte(p, end_, byte);
        if (p == end_)
            failPastEnd();
        return p + 1;
    }
    // passNext(p, '<') over bytes that are not kept; the report starts at from.
    const char* passSkipped(const char* p, const char* from = nullptr) {
        const char* const next = passNext(p, '<');
        if constexpr (kObserved)
            observer_->skippedBytes(from ? from : p, next - 1);
        return next;
    }
    // Parser::skipToAnyOf, for a set that holds '>'.
    const char* toAnyOf(const char* p, const ByteSet& set) {
        if (p < bounded_)
            return findAnyOfBounded(p, set);
        p = findAnyOf(p, end_, set);
        if (p == end_)
            failPastEnd();
        return p;
    }
    // Parser::skipAnyOf, for a set without '>'.
    const char* over(const char* p, const ByteSet& set) const {
        return p < bounded_ ? skipAnyOfBounded(p, set) : skipAnyOf(p, end_, set);
    }
    // Parser::expect.
    const char* expect(const char* p, char byte) {
        if (p == end_)
            failPastEnd();
        if (*p != byte)
            failAt(p, "Skipping wrong character");
        return p + 1;
    }

    // The content of the open elements on the stack, from just after the '<' that
    // follows an open element's text; returns the position after the root's end.
    const char* readContent(const char* p) {
        for (;;) {
            if (p == end_ || *p != '/') {
                if (stack_.size() >= XmlElement::kMaxDepth) {
                    parser_.seek(p);
                    throw XmlElement::Exception("elements nested more than " +
                                                std::to_string(XmlElement::kMaxDepth) +
                                                " levels deep");
                }
                bool open = false;
                XmlElement* child = readStartTag(p, open);
                Frame& parent = stack_.back();
                if (parent.lastChild) {
                    parent.lastChild->next_ = child;
                } else {
                    parent.element->firstChild_ = child;
                }
                parent.lastChild = child;
                ++parent.element->childCount_;
                if (open) {
                    stack_.push_back({child, nullptr});
                    continue;
                }
            } else {
                const XmlElement& element = *stack_.back().element;
                const char* const lt = p - 1;
                const char* nameEnd = nullptr;
                p = readCloseTag(p, element, nameEnd);
                const char* skipped = p;
                if constexpr (kObserved) {
                    // A '>' after white space, which the reader passes over later,
                    // still belongs to the tag.
                    if (*nameEnd != '>' && p != end_ && *p == '>')
                        skipped = p + 1;
                    observer_->closeTag(element, lt, skipped);
                }
                stack_.pop_back();
                if (stack_.empty()) {
                    if constexpr (kObserved)
                        observer_->rootEnded(skipped);
                    return p;
                }
                p = passSkipped(p, skipped);
                continue;
            }
            // Whatever stands between an element's end and the next '<' is skipped.
            p = passSkipped(p);
        }
    }

    // Reads a start tag from just after its '<', and the text after it, and stores
    // the element. open is set when the element has content still to read
    // (children and a close tag); p then stands after the '<' that ends the text.
    XmlElement* readStartTag(const char*& p, bool& open) {
        // Declarations, comments and processing instructions, where an element may start.
        while (p != end_) {
            const char* const lt = p - 1;
            if (*p == '!') {
                p = findByte(p, end_, '>');
                if (p == end_)
                    failPastEnd();
            } else if (*p == '?') {
                p = passNext(p + 1, '?');
            } else {
                break;
            }
            p = expect(p, '>');
            if constexpr (kObserved)
                observer_->skippedItem(lt, p - 1);
            p = passSkipped(p);
        }
        if (p == end_ || !kNameStart.member[static_cast<unsigned char>(*p)]) {
            parser_.seek(p);
            throw XmlElement::Exception("problem parsing");
        }

        // The tag name, and its first colon on the way.
        const char* const tag = p;
        const char* colon = nullptr;
        for (;;) {
            p = toAnyOf(p, Bytes::kTagNameStop);
            if (*p != ':')
                break;
            if (!colon)
                colon = p;
            ++p;
        }
        const char* const tagEnd = p;
        const std::size_t nameOffset = colon ? static_cast<std::size_t>(colon - tag) + 1 : 0;

        p = readAttributes(p);

        const char* const tagClose = p;
        const char* text = p;
        std::size_t textLength = 0;
        open = false;
        if (*p == '/') {
            p = expect(p + 1, '>');
        } else {
            ++p;              // the '>'
            if (p != end_) {  // a start tag that ends the document ends its element too
                // The text without the white space at its ends.
                text = over(p, Bytes::kSpace);
                const char* textEnd = text;
                if (text == end_ || *text != '<') {
                    p = passNext(text, '<');
                    textEnd = p - 1;
                    while (Bytes::kSpace.contains(textEnd[-1]))
                        --textEnd;
                } else {
                    p = text + 1;
                }
                textLength = static_cast<std::size_t>(textEnd - text);
                open = true;
            }
        }
        XmlElement* const element =
            store(tag, static_cast<std::size_t>(tagEnd - tag), nameOffset,
                  textLength ? text + textLength : tagClose, text, textLength);
        if constexpr (kObserved) {
            observer_->element(*element, tag - 1, textLength ? text : nullptr, open);
            const XmlAttribute* record = element->attributes().begin();
            for (std::size_t i = 0; i != attributeCount_; ++i)
                observer_->attribute(record[i], attributes_[i].name);
        }
        return element;
    }

    PendingAttribute& nextAttribute() {
        if (attributeCount_ == attributes_.size())
            attributes_.resize(attributes_.size() * 2 + 8);
        return attributes_[attributeCount_++];
    }

    // The attributes of a start tag from the end of its name; returns the position
    // of the '/' or '>' that ends them.
    const char* readAttributes(const char* p) {
        attributeCount_ = 0;
        // The end of the document counts as neither '/' nor '>', so a start tag cut
        // short fails in the name scan below rather than looping.
        while (p == end_ || (*p != '/' && *p != '>')) {
            p = over(p, Bytes::kSpace);
            const char* const name = p;
            const char* const nameEnd = p = toAnyOf(p, Bytes::kAttributeNameEnd);
            if (*nameEnd == '/' || *nameEnd == '>') {
                if constexpr (kObserved) {
                    if (nameEnd != name)
                        observer_->droppedAttribute(name, nameEnd, nameEnd);
                }
            } else {
                p = over(p, Bytes::kBeforeValue);
                if (p != end_ && (*p == '"' || *p == '\'')) {
                    const char* const value = p + 1;
                    p = findByte(value, end_, *p);
                    if (p == end_)
                        failPastEnd();
                    // Field by field: a temporary record copied in whole stalls on
                    // the store-to-load forwarding of its parts.
                    PendingAttribute& a = nextAttribute();
                    a.name = name;
                    a.nameLength = static_cast<std::size_t>(nameEnd - name);
                    a.value = value;
                    a.valueLength = static_cast<std::size_t>(p - value);
                    ++p;  // the closing quote
                } else if constexpr (kObserved) {
                    observer_->droppedAttribute(name, nameEnd, p);
                }
                // Any other byte begins the next pass: an unquoted value reads as a name.
            }
            p = over(p, Bytes::kSpace);
        }
        return p;
    }

    // Copies one element, its attributes and the document's bytes from tag to
    // spanEnd into one arena chunk, and puts the NULs in place (see XmlElement).
    XmlElement* store(const char* tag, std::size_t tagLength, std::size_t nameOffset,
                      const char* spanEnd, const char* text, std::size_t textLength) {
        const std::size_t count = attributeCount_;
        const auto spanLength = static_cast<std::size_t>(spanEnd - tag);
        const std::size_t size = sizeof(XmlElement) + count * sizeof(XmlAttribute) + spanLength + 1;
        char* const chunk = static_cast<char*>(arena_.allocate(Arena::roundUp(size)));

        auto* element = new (chunk) XmlElement();
        element->tagLength_ = length32(tagLength);
        element->nameOffset_ = length32(nameOffset);
        element->textOffset_ =
            length32(textLength ? static_cast<std::size_t>(text - tag) : spanLength);
        element->textLength_ = length32(textLength);
        element->attributeCount_ = length32(count);

        auto* attribute = reinterpret_cast<XmlAttribute*>(chunk + sizeof(XmlElement));
        char* const bytes = reinterpret_cast<char*>(attribute + count);
        std::memcpy(bytes, tag, spanLength);
        bytes[spanLength] = '\0';
        bytes[tagLength] = '\0';
        for (std::size_t i = 0; i != count; ++i) {
            const PendingAttribute& a = attributes_[i];
            auto* record = new (attribute++) XmlAttribute();
            char* const name = bytes + (a.name - tag);
            record->name_ = name;
            record->nameLength_ = length32(a.nameLength);
            record->valueLength_ = length32(a.valueLength);
            name[a.nameLength] = '\0';
            // The value follows the name's '=' and quote; anything more between
            // them (white space, several '=') is closed up.
            char* const value = name + a.nameLength + 2;
            const char* const written = bytes + (a.value - tag);
            if (written != value)
                std::memmove(value, written, a.valueLength);
            value[a.valueLength] = '\0';
        }
        return element;
    }

    // The close tag of element from its '/', then the white space after it;
    // nameEnd is set to the byte that ended the name.
    const char* readCloseTag(const char* p, const XmlElement& element, const char*& nameEnd) {
        const char* const close = p + 1;
        nameEnd = p = toAnyOf(close, Bytes::kCloseNameEnd);
        const std::string_view tag(close, static_cast<std::size_t>(p - close));
        // The same bytes split the same way; only a different spelling needs the split.
        if (tag != std::string_view(element.tag(), element.tagLength_)) {
            const std::size_t colon = tag.find(':');
            const std::string_view closePrefix =
                colon == std::string_view::npos ? std::string_view() : tag.substr(0, colon);
            const std::string_view closeName =
                colon == std::string_view::npos ? tag : tag.substr(colon + 1);
            if (closePrefix != element.prefix() || closeName != element.name()) {
                parser_.seek(p);
                std::string message("expecting close tag for ");
                message.append(element.prefix()).append(":").append(element.name());
                message.append(", but found ").append(closePrefix).append(":").append(closeName);
                throw XmlElement::Exception(std::move(message));
            }
        }
        // The '>', or the white space that ended the name.
        return over(p + 1, Bytes::kSpace);
    }

    Parser& parser_;
    const char* const end_;
    // Scans from before the document's last '>' need no test for the end: that
    // '>' stops every name scan (its sets hold '>') and every run of white space
    // or '=' (their sets do not).
    const char* const bounded_;
    Arena arena_;
    std::vector<Frame> stack_;
    std::vector<PendingAttribute> attributes_;  // the first attributeCount_ are in use
    std::size_t attributeCount_ = 0;
    ReadObserver* const observer_;
};

}  // namespace detail

XmlElement::Ptr XmlElement::read(Parser& parser) {
    return detail::TreeBuilder<false>(parser, nullptr).build();
}

XmlElement::Ptr XmlElement::read(Parser& parser, ReadObserver& observer) {
    return detail::TreeBuilder<true>(parser, &observer).build();
}

}  // namespace Vesk
