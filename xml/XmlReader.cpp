// Reading a document into an element tree. The reader walks the document in
// one forward pass with an explicit stack of open elements rather than by
// recursion, so the depth of a document never touches the machine stack.
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

#include "Arena.h"
#include "Parser.h"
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

std::string_view trimmed(const char* first, const char* last) {
    while (first != last && Bytes::kSpace.contains(*first))
        ++first;
    while (last != first && Bytes::kSpace.contains(last[-1]))
        --last;
    return {first, static_cast<std::size_t>(last - first)};
}

std::uint32_t length32(std::size_t n) {
    return static_cast<std::uint32_t>(n);
}

char* copyWithNul(char* to, const char* from, std::size_t n) {
    if (n)
        std::memcpy(to, from, n);
    to[n] = '\0';
    return to + n + 1;
}

}  // namespace

class TreeBuilder {
  public:
    explicit TreeBuilder(Parser& parser)
        : parser_(parser), arena_(static_cast<std::size_t>(parser.end() - parser.current())) {}

    XmlElement::Ptr build() {
        bool open = false;
        XmlElement* root = readStartTag(open);
        if (open) {
            stack_.push_back({root, nullptr});
            readContent();
        }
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

    // The content of the open elements on the stack; the cursor stands just
    // after the '<' that follows an open element's text or its last child.
    void readContent() {
        while (!stack_.empty()) {
            if (parser_.atEnd() || *parser_.current() != '/') {
                if (stack_.size() >= XmlElement::kMaxDepth) {
                    throw XmlElement::Exception("elements nested more than " +
                                                std::to_string(XmlElement::kMaxDepth) +
                                                " levels deep");
                }
                parser_.seek(parser_.current() - 1);  // back to the child's '<'
                bool open = false;
                XmlElement* child = readStartTag(open);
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
                readCloseTag(*stack_.back().element);
                stack_.pop_back();
                if (stack_.empty())
                    return;
            }
            // Whatever stands between an element's end and the next '<' is skipped.
            parser_.skipTo('<');
            parser_.expect('<');
        }
    }

    // Reads a start tag and the text after it and stores the element. open is set
    // when the element has content still to read (children and a close tag).
    XmlElement* readStartTag(bool& open) {
        Parser& p = parser_;
        p.skipTo('<');
        p.expect('<');
        // Declarations, comments and processing instructions, where an element may start.
        while (!p.atEnd()) {
            const char c = *p.current();
            if (c == '!') {
                p.skipTo('>');
            } else if (c == '?') {
                p.advance();
                p.skipTo('?');
                p.advance();
            } else {
                break;
            }
            p.expect('>');
            p.skipTo('<');
            p.expect('<');
        }
        if (p.atEnd() || !kNameStart.member[static_cast<unsigned char>(*p.current())]) {
            throw XmlElement::Exception("problem parsing");
        }

        const char* const tag = p.current();
        const char* const tagEnd = p.skipToAnyOf(Bytes::kTagNameEnd);
        const void* colon = std::memchr(tag, ':', static_cast<std::size_t>(tagEnd - tag));
        const std::size_t nameOffset =
            colon ? static_cast<std::size_t>(static_cast<const char*>(colon) - tag) + 1 : 0;

        readAttributes();

        std::string_view text;
        open = false;
        if (*p.current() == '/') {
            p.expect('/');
            p.expect('>');
        } else {
            p.expect('>');
            if (!p.atEnd()) {  // a start tag that ends the document ends its element too
                const char* const textBegin = p.current();
                text = trimmed(textBegin, p.skipTo('<'));
                p.expect('<');
                open = true;
            }
        }
        return store(tag, static_cast<std::size_t>(tagEnd - tag), nameOffset, text);
    }

    void readAttributes() {
        Parser& p = parser_;
        attributes_.clear();
        // The end of the document counts as neither '/' nor '>', so a start tag cut
        // short fails in the name scan below rather than looping.
        while (p.atEnd() || (*p.current() != '/' && *p.current() != '>')) {
            p.skipAnyOf(Bytes::kSpace);
            const char* const name = p.current();
            const char* const nameEnd = p.skipToAnyOf(Bytes::kAttributeNameEnd);
            if (*nameEnd != '/' && *nameEnd != '>') {
                p.skipAnyOf(Bytes::kBeforeValue);
                if (!p.atEnd() && (*p.current() == '"' || *p.current() == '\'')) {
                    const char quote = *p.current();
                    p.advance();
                    const char* const value = p.current();
                    const char* const valueEnd = p.skipTo(quote);
                    p.advance();
                    attributes_.push_back({name, static_cast<std::size_t>(nameEnd - name), value,
                                           static_cast<std::size_t>(valueEnd - value)});
                }
                // Any other byte begins the next pass: an unquoted value reads as a name.
            }
            p.skipAnyOf(Bytes::kSpace);
        }
    }

    // Copies one element, its attributes and all its texts into one arena chunk.
    XmlElement* store(const char* tag, std::size_t tagLength, std::size_t nameOffset,
                      std::string_view text) {
        std::size_t size = sizeof(XmlElement) + attributes_.size() * sizeof(XmlAttribute) +
                           tagLength + 1 + text.size() + 1;
        for (const PendingAttribute& a : attributes_)
            size += a.nameLength + a.valueLength + 2;
        char* const chunk = static_cast<char*>(arena_.allocate(Arena::roundUp(size)));

        auto* element = new (chunk) XmlElement();
        element->tagLength_ = length32(tagLength);
        element->nameOffset_ = length32(nameOffset);
        element->textLength_ = length32(text.size());
        element->attributeCount_ = length32(attributes_.size());

        auto* attribute = reinterpret_cast<XmlAttribute*>(chunk + sizeof(XmlElement));
        char* bytes = reinterpret_cast<char*>(attribute + attributes_.size());
        bytes = copyWithNul(bytes, tag, tagLength);
        bytes = copyWithNul(bytes, text.data(), text.size());
        for (const PendingAttribute& a : attributes_) {
            auto* record = new (attribute++) XmlAttribute();
            record->name_ = bytes;
            record->nameLength_ = length32(a.nameLength);
            record->valueLength_ = length32(a.valueLength);
            bytes = copyWithNul(bytes, a.name, a.nameLength);
            bytes = copyWithNul(bytes, a.value, a.valueLength);
        }
        return element;
    }

    // The close tag of element, then the white space after it.
    void readCloseTag(const XmlElement& element) {
        Parser& p = parser_;
        p.expect('/');
        const char* const close = p.current();
        const std::string_view tag(
            close, static_cast<std::size_t>(p.skipToAnyOf(Bytes::kCloseNameEnd) - close));
        const std::size_t colon = tag.find(':');
        const std::string_view closePrefix =
            colon == std::string_view::npos ? std::string_view() : tag.substr(0, colon);
        const std::string_view closeName =
            colon == std::string_view::npos ? tag : tag.substr(colon + 1);
        if (closePrefix != element.prefix() || closeName != element.name()) {
            std::string message("expecting close tag for ");
            message.append(element.prefix()).append(":").append(element.name());
            message.append(", but found ").append(closePrefix).append(":").append(closeName);
            throw XmlElement::Exception(std::move(message));
        }
        p.advance();  // the '>', or the white space that ended the name
        p.skipAnyOf(Bytes::kSpace);
    }

    Parser& parser_;
    Arena arena_;
    std::vector<Frame> stack_;
    std::vector<PendingAttribute> attributes_;
};

}  // namespace detail

XmlElement::Ptr XmlElement::read(Parser& parser) {
    return detail::TreeBuilder(parser).build();
}

}  // namespace Vesk
