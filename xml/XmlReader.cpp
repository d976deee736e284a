// Reading a document into an element tree. The reader walks the document in
// one forward pass with an explicit stack of open elements rather than by
// recursion, so the depth of a document never touches the machine stack, and
// writes each element into the tree's block as it reads it.
//
// Most elements of a tuning file are spelled one way: a short name, a few
// name="value" attributes, '/>' or '>'. Those the reader takes in whole from
// the index's masks of the 64 bytes at the tag (readPlainStartTag), with one
// reservation and no search per kind of byte; every other spelling goes the
// general way, byte class by byte class, from the same byte.
//
// What the reader keeps true:
//
// - The cursor. The position p is a local pointer, in [begin, end] of the
//   document, that only moves forward. The parser's own cursor is set from it
//   only where the reading ends or fails, and then stands where the parser's
//   move of the same name would stand, with the same message.
// - The index window. The index holds the masks (Classify.h, one layout of
//   rows) of at most StructureIndex::kBlocks whole blocks of 64 bytes, from
//   the block that holds the byte that made it refill. A search from p moves
//   the window forward when p leaves it, so a search never looks back. Bytes
//   past the document's end are in every stop mask and in no space mask, so
//   every search stops at the end at the latest. Masks of bytes before p may
//   describe bytes the tree has since overwritten: nothing reads them.
// - Writing. Bytes are written only into the tree, at the output's cursor,
//   after a reserve of as many bytes (short copies may store up to
//   TreeBuffer::kSlack more). When the tree lives in the document's own
//   block it overwrites only bytes before the position given to reserve as
//   unread, and the reader never reads a byte before that position again.
//   A record is written once, by writeElement or writeAttributeRecord; after
//   that only its next_ (adopt, when its next sibling is read) and its
//   childCount_ (at its close tag) change, and widen moves the bytes after
//   the last record written, which is the only one that may still widen.
// - The fast path's give-up contract. readPlainStartTag either reads a whole
//   start tag, with what follows it up to the next '<', exactly as
//   readStartTag and the general steps after it would (the same tree, the
//   same cursor, the same failure where adopt fails), or gives up with p
//   and the output's cursor where they were: what it may have written past
//   that cursor, in room it reserved, is no part of the tree, and the
//   general way then reads the same bytes from the same place and writes
//   over it. It gives up on anything it does not know, and near the end of
//   the document (closer than StructureIndex::kSpanReach).
// - Byte order. The index reads masks as bytes in memory order, which
//   Classify.h checks to be little-endian at compile time.
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#if defined(__x86_64__) || defined(_M_X64)
#include <emmintrin.h>
#define VESK_SSE2 1
#endif

// The reader's rare paths (failures, skipped items, text) stay out of the
// walk's code, so that its registers go to what every element uses.
#if defined(__GNUC__)
#define VESK_COLD __attribute__((noinline, cold))
#else
#define VESK_COLD
#endif

#include "Parser.h"
#include "ReadObserver.h"
#include "ReadWith.h"
#include "Scan.h"
#include "TreeBuffer.h"
#include "XmlElement.h"

namespace Vesk {

static_assert(std::is_trivially_destructible_v<XmlElement> &&
                  std::is_trivially_destructible_v<XmlAttribute>,
              "tree teardown frees the block without running destructors");
static_assert(alignof(XmlElement) == 1 && alignof(XmlAttribute) == 1 && sizeof(XmlElement) == 16 &&
                  sizeof(XmlAttribute) == 4,
              "records are packed without padding");

namespace detail {

namespace {

std::uint32_t length32(std::size_t n) {
    return static_cast<std::uint32_t>(n);
}

}  // namespace

// The reader works on its own cursor, a local pointer that the compiler can keep
// in a register, and hands it back to the parser when it is done or fails. Every
// move fails as the parser's move of the same name would, with the same message
// and the cursor in the same place. The other state the walk touches for every
// element (the end, the index's block, the tree's output) lives in a local Hot
// that the inlined steps share, for the reason Scan.h gives.
//
// kObserved builds the reader that reports to a ReadObserver; without it every
// report compiles to nothing.
template <bool kObserved>
class TreeBuilder {
  public:
    TreeBuilder(Parser& parser, ReadObserver* observer, ClassifyBlocks classify)
        : parser_(parser),
          end_(parser.end()),
          index_(parser.current(), parser.end(), classify),
          tree_(parser.current(), static_cast<std::size_t>(parser.end() - parser.current())),
          observer_(observer) {}

    // The tree written into the document's own block, which parser reads.
    TreeBuilder(Parser& parser, ByteBlock& document, ClassifyBlocks classify)
        : parser_(parser),
          end_(parser.end()),
          index_(parser.current(), parser.end(), classify),
          tree_(document),
          observer_(nullptr) {}

    XmlElement::Ptr build() {
        Hot h{end_, index_.start(), tree_.start()};
        const char* p = readContent(h, passSkipped(h, parser_.current()));
        parser_.seek(p);
        return XmlElement::Ptr(std::launder(reinterpret_cast<XmlElement*>(tree_.take(h.out))));
    }

  private:
    static constexpr std::size_t kNone = ~std::size_t(0);

    struct Hot {
        const char* end;
        StructureIndex::Cursor index;
        Output out;
    };

    // An element whose content is being read; records are named by offset.
    struct Frame {
        std::size_t element;
        std::size_t lastChild;  // kNone before the first child
        std::size_t tag;        // the tree's copy of the start tag's name, by offset
        std::size_t tagLength;
        std::uint32_t childCount;
    };

    // What a start tag leaves for the content that follows.
    struct StartTag {
        std::size_t element;  // the record's offset
        std::size_t tag;      // the copy of its tag name's
        std::size_t tagLength;
        bool open;  // children and a close tag are to follow
    };

    // Every failure is told to an observer by its kind, where the cursor stops.
    VESK_COLD void report(ReadFailure kind, const char* p) {
        if constexpr (kObserved)
            observer_->failed(kind, p);
        else
            (void)kind, (void)p;
    }
    [[noreturn]] VESK_COLD void failAt(const char* p, ReadFailure kind, const char* message) {
        report(kind, p);
        parser_.seek(p);
        parser_.fail(message);
    }
    [[noreturn]] VESK_COLD void failPastEnd() {
        failAt(end_, ReadFailure::kTruncated, "Parse past end of buffer");
    }
    [[noreturn]] VESK_COLD void failElement(const char* p, ReadFailure kind, const char* message) {
        report(kind, p);
        parser_.seek(p);
        throw XmlElement::Exception(message);
    }
    [[noreturn]] VESK_COLD void failTooDeep(const char* p) {
        report(ReadFailure::kTooDeep, p);
        parser_.seek(p);
        throw XmlElement::Exception("elements nested more than " +
                                    std::to_string(XmlElement::kMaxDepth) + " levels deep");
    }

    // Parser::skipTo and Parser::expect for the rare paths, without the index.
    const char* passByte(const char* p, char byte) {
        if (p != end_)
            p = findByte(p, end_, byte);
        if (p == end_)
            failPastEnd();
        return p + 1;
    }

    // Declarations, comments and processing instructions, where an element may
    // start at p (after a '<'); returns the position after the '<' that
    // follows them.
    VESK_COLD const char* skipItems(const char* p) {
        const char* last = p - 1;  // the '<' of the last item
        while (p != end_ && (*p == '!' || *p == '?')) {
            const char* const lt = p - 1;
            if (*p == '!') {
                p = passByte(p, '>') - 1;
            } else {
                p = passByte(p + 1, '?');
            }
            if (p == end_)
                failPastEnd();
            if (*p != '>')
                failAt(p, ReadFailure::kBadInstructionEnd, "Skipping wrong character");
            ++p;
            if constexpr (kObserved)
                observer_->skippedItem(lt, p - 1);
            const char* const next = passByte(p, '<');
            if constexpr (kObserved)
                observer_->skippedBytes(p, next - 1);
            p = next;
            last = lt;
        }
        // Only an element may follow the items.
        if (p == end_ || !Bytes::kNameStart.contains(*p)) {
            ReadFailure kind = ReadFailure::kBadElementStart;
            if (p != end_ && *p == '/')
                kind = startsWith(last, "<![CDATA[") ? ReadFailure::kCdataInContent
                                                     : ReadFailure::kItemBeforeCloseTag;
            failElement(p, kind, "problem parsing");
        }
        return p;
    }

    bool startsWith(const char* p, std::string_view prefix) const {
        return static_cast<std::size_t>(end_ - p) >= prefix.size() &&
               std::memcmp(p, prefix.data(), prefix.size()) == 0;
    }

    // An element's text from its first byte that is not white space: copied
    // into the tree after out.cursor, trimmed at its end; p is set after the
    // '<' that ends it.
    struct Text {
        Output out;
        std::size_t length;
    };
    VESK_COLD Text readText(Output out, const char* text, const char*& p) {
        p = passByte(text, '<');
        const char* textEnd = p - 1;
        while (Bytes::kSpace.contains(textEnd[-1]))
            --textEnd;
        const auto length = static_cast<std::size_t>(textEnd - text);
        TreeBuffer::reserve(tree_, out, length + 1, text);
        std::memcpy(out.cursor, text, length);
        out.cursor[length] = '\0';
        out.cursor += length + 1;
        return {out, length};
    }

    // Parser::skipTo('<') followed by Parser::expect('<'): the position after it.
    VESK_INLINE const char* passNext(Hot& h, const char* p) {
        if (p != h.end) {
            // Elements often follow one another with nothing or a line break between.
            if (*p == '<')
                return p + 1;
            if (p + 1 != h.end && p[1] == '<')
                return p + 2;
            p = index_.template find<Stop::kLt>(h.index, h.end, p);
        }
        if (p == h.end)
            failPastEnd();
        return p + 1;
    }
    // passNext over bytes that are not kept; the report starts at from.
    VESK_INLINE const char* passSkipped(Hot& h, const char* p, const char* from = nullptr) {
        const char* const next = passNext(h, p);
        if constexpr (kObserved)
            observer_->skippedBytes(from ? from : p, next - 1);
        return next;
    }
    // Parser::skipToAnyOf for the end of a name.
    template <Stop kStop>
    VESK_INLINE const char* toNameEnd(Hot& h, const char* p) {
        p = index_.template find<kStop>(h.index, h.end, p);
        if (p == h.end)
            failPastEnd();
        return p;
    }
    // Parser::skipAnyOf " \t\r\n": most runs are empty or one byte long.
    VESK_INLINE const char* overSpace(Hot& h, const char* p) {
        if (p == h.end || !Bytes::kSpace.contains(*p))
            return p;
        if (p + 1 != h.end && !Bytes::kSpace.contains(p[1]))
            return p + 1;
        return index_.template find<Stop::kNotSpace>(h.index, h.end, p + 1);
    }
    // Parser::skipAnyOf "\t\r\n =": mostly the one '='.
    VESK_INLINE const char* overBeforeValue(Hot& h, const char* p) {
        while (p != h.end) {
            if (*p == '=') {
                ++p;
            } else if (Bytes::kSpace.contains(*p)) {
                p = overSpace(h, p);
            } else {
                break;
            }
        }
        return p;
    }
    // Parser::expect.
    VESK_INLINE const char* expect(Hot& h, const char* p, char byte) {
        if (p == h.end)
            failPastEnd();
        if (*p != byte)
            failAt(p, ReadFailure::kBadEmptyTagEnd, "Skipping wrong character");
        return p + 1;
    }

    // Copies a run of at most 16 bytes, with 16 bytes of document from it, into
    // the tree at out, and a NUL after it: one 16-byte store (the tree has
    // slack for it).
    VESK_INLINE static void copyShort(char* out, const char* from, std::size_t n) {
#ifdef VESK_SSE2
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out),
                         _mm_loadu_si128(reinterpret_cast<const __m128i*>(from)));
#else
        std::memcpy(out, from, n);
#endif
        out[n] = '\0';
    }

    // Copies n bytes of the document from `from` into the tree at out, and a NUL
    // after them.
    VESK_INLINE static void copy(const Hot& h, char* out, const char* from, std::size_t n) {
        if (n <= 16 && h.end - from >= 16) {
            copyShort(out, from, n);
            return;
        }
        std::memcpy(out, from, n);
        out[n] = '\0';
    }

    // True when the n bytes at a, in the document, and at copy, a copy in the
    // tree, are equal. The tree holds 16 bytes from any copy in it: the copy's
    // NUL and what follows, and the slack past the cursor.
    VESK_INLINE static bool sameBytes(const Hot& h, const char* a, const char* copy,
                                      std::size_t n) {
        const char* const b = copy;
#ifdef VESK_SSE2
        if (n <= 16 && h.end - a >= 16) {
            const unsigned equal = static_cast<unsigned>(_mm_movemask_epi8(
                _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a)),
                               _mm_loadu_si128(reinterpret_cast<const __m128i*>(b)))));
            const unsigned wanted = (1u << n) - 1;
            return (equal & wanted) == wanted;
        }
#else
        (void)h;
#endif
        return std::memcmp(a, b, n) == 0;
    }

    static Frame frameOf(const StartTag& element) {
        Frame frame;
        frame.element = element.element;
        frame.lastChild = kNone;
        frame.tag = element.tag;
        frame.tagLength = element.tagLength;
        frame.childCount = 0;
        return frame;
    }

    VESK_INLINE XmlElement& elementAt(std::size_t offset) const {
        return *std::launder(reinterpret_cast<XmlElement*>(tree_.base() + offset));
    }

    // The root element from just after its '<', and everything in it; returns
    // the position after the root's end.
    VESK_INLINE const char* readContent(Hot& h, const char* p) {
        const StartTag root = readStartTag(h, p);
        if (!root.open) {
            if constexpr (kObserved)
                observer_->rootEnded(p);
            return p;
        }
        // The innermost open element's frame is kept apart from the stack of
        // the others, so that its children's links stay out of memory.
        Frame top = frameOf(root);
        std::size_t depth = 1;  // open elements, the root's included
        for (;;) {
            if (p == h.end || *p != '/') {
                if (depth >= XmlElement::kMaxDepth)
                    failTooDeep(p);
                StartTag child;
                if constexpr (!kObserved) {
                    const Plain run = readPlainSiblings(h, p, top, child);
                    if (run == Plain::kPassed)
                        continue;
                    if (run == Plain::kOpen) {
                        descend(top, depth, child);
                        continue;
                    }
                }
                child = readStartTag(h, p);
                adopt(p, top, child);
                if (child.open) {
                    descend(top, depth, child);
                    continue;
                }
            } else {
                XmlElement& element = elementAt(top.element);
                element.childCount_.set(top.childCount);
                const char* const lt = p - 1;
                const char* nameEnd = nullptr;
                p = readCloseTag(h, p, top, element, nameEnd);
                if (--depth != 0) {
                    top = stack_.back();
                    stack_.pop_back();
                }
                // The white space after the tag matters only where the reader
                // stops, and to an observer; otherwise the search for the next
                // '<' passes over it anyway.
                if (!kObserved && depth != 0) {
                    p = passSkipped(h, p);
                    continue;
                }
                p = overSpace(h, p);
                const char* skipped = p;
                if constexpr (kObserved) {
                    // A '>' after white space, which the reader passes over later,
                    // still belongs to the tag.
                    if (*nameEnd != '>' && p != h.end && *p == '>')
                        skipped = p + 1;
                    observer_->closeTag(element, lt, skipped);
                }
                if (depth == 0) {
                    if constexpr (kObserved)
                        observer_->rootEnded(skipped);
                    return p;
                }
                p = passSkipped(h, p, skipped);
                continue;
            }
            // Whatever stands between an element's end and the next '<' is skipped.
            p = passSkipped(h, p);
        }
    }

    // child, open, becomes the innermost element: top, its parent, goes on
    // the stack.
    VESK_INLINE void descend(Frame& top, std::size_t& depth, const StartTag& child) {
        stack_.push_back(top);
        top = frameOf(child);
        ++depth;
    }

    // Makes child the last child of the frame's element. The first child
    // follows its parent; later ones are linked.
    VESK_INLINE void adopt(const char* p, Frame& frame, const StartTag& child) {
        if (frame.lastChild != kNone) {
            const std::size_t distance = child.element - frame.lastChild;
            if (distance > UINT32_MAX)
                failElement(p, ReadFailure::kTooLarge, "an element of 4 GiB or more in memory");
            elementAt(frame.lastChild).next_.set(length32(distance));
        }
        frame.lastChild = child.element;
        ++frame.childCount;
    }

    // What readPlainSiblings leaves: nothing read, or children of the
    // frame's element up to one that is open (in child, p after the '<'
    // that follows its start tag), or up to what is not a plain start tag
    // (p after its '<').
    enum class Plain { kNone, kOpen, kPassed };
    VESK_INLINE Plain readPlainSiblings(Hot& h, const char*& p, Frame& frame, StartTag& child) {
        Plain read = Plain::kNone;
        // The depth is the same for every sibling, and checked for the first.
        while (readPlainStartTag(h, p, frame, child)) {
            if (child.open)
                return Plain::kOpen;
            read = Plain::kPassed;
            if (p == h.end || *p == '/')
                break;
        }
        return read;
    }

    // The start tag as most elements of a tuning file spell it, read from
    // the index's masks of the 64 bytes at p in one go: a name without a
    // colon, attributes name="value", '/>' or '>' and white space up to the
    // next '<'. readStartTag gives the same element for these bytes;
    // anything else (and a tag near the document's end) is left to it: the
    // answer is false and the tree as it was. When true, the element is
    // parent's last child, and p stands after the next '<': of the first
    // child or close tag of an open element, or of what follows an empty one.
    VESK_INLINE bool readPlainStartTag(Hot& h, const char*& at, Frame& parent, StartTag& result) {
        const char* const p = at;
        if (static_cast<std::size_t>(h.end - p) < StructureIndex::kSpanReach ||
            !Bytes::kNameStart.contains(*p))
            return false;
        // Positions are from the span's base q, a few bytes before p. A search
        // that finds nothing before kReach stops there, where this reading
        // ends; every search starts before it and every byte read lies at
        // most 16 past it, within the document.
        const StructureIndex::Span span = index_.span(h.index, p);
        const char* const q = span.base;
        constexpr std::size_t kReach = 63;
        constexpr std::uint64_t kEnd = std::uint64_t(1) << kReach;
        static_assert(kReach < 64, "a span's stop bit lies inside its 64 bits");
        // A value starts at kReach at the latest and is copied with a 16-byte
        // load; the span's base lies at or before p.
        static_assert(kReach + 16 <= StructureIndex::kSpanReach,
                      "every byte read lies within kSpanReach of p");
        const auto from = [](std::uint64_t mask, std::size_t i) {
            return lowestBit(mask & (~std::uint64_t(0) << i));
        };
        const auto start = static_cast<std::size_t>(p - q);
        const std::size_t tagEnd = from(span.tagNameOrPrefixEnd | kEnd, start);
        const std::size_t tagLength = tagEnd - start;
        if (tagLength > 16 || q[tagEnd] == ':')
            return false;

        // Room for the record and the copies. Of the kReach bytes read, the
        // tag gives itself and a NUL, and each attribute (5 bytes at least:
        // space, name, '=', two quotes) a record and two NULs for its 4 bytes
        // of markup; the last 16-byte store runs into the tree's slack.
        constexpr std::size_t kTreeBytes = 128;
        static_assert(
            sizeof(XmlElement) + 1 + kReach + (kReach / 5) * (sizeof(XmlAttribute) + 2 - 4) <=
                kTreeBytes,
            "a plain tag's record and copies fit its reservation");
        static_assert(TreeBuffer::kSlack >= 16, "copyShort stores 16 bytes");
        TreeBuffer::reserve(tree_, h.out, kTreeBytes, p);
        char* const record = h.out.cursor;
        char* out = record + sizeof(XmlElement);
        copyShort(out, p, tagLength);
        out += tagLength + 1;

        std::uint32_t count = 0;
        const std::uint64_t notSpace = ~span.space | kEnd;
        const std::uint64_t nameEnds = span.attributeNameEnd | kEnd;
        const std::uint64_t quotes = span.doubleQuote | kEnd;
        std::size_t i = tagEnd;
        for (;;) {
            if (Bytes::kSpace.contains(q[i]))
                i = from(notSpace, i);
            if (i >= kReach - 1)
                return false;
            if (q[i] == '/' || q[i] == '>')
                break;
            const std::size_t nameEnd = from(nameEnds, i);
            const std::size_t nameLength = nameEnd - i;
            if (nameLength - 1 >= 16 || nameEnd >= kReach - 1 || q[nameEnd] != '=' ||
                q[nameEnd + 1] != '"')
                return false;
            const std::size_t value = nameEnd + 2;
            const std::size_t quote = from(quotes, value);
            const std::size_t valueLength = quote - value;
            if (quote >= kReach || valueLength > 16)
                return false;
            writeAttributeRecord(out, false, nameLength, valueLength);
            out += sizeof(XmlAttribute);
            copyShort(out, q + i, nameLength);
            out += nameLength + 1;
            copyShort(out, q + value, valueLength);
            out += valueLength + 1;
            ++count;
            i = quote + 1;
        }

        bool open;
        const char* next;  // after the '<' that follows
        if (q[i] == '/') {
            if (q[i + 1] != '>')
                return false;
            open = false;
            const std::size_t lt = from(span.lt | kEnd, i + 2);
            next = lt < kReach ? q + lt + 1 : nullptr;
        } else {
            open = true;
            const std::size_t lt = from(notSpace, i + 1);
            if (q[lt] != '<')
                return false;
            next = q + lt + 1;
        }

        const auto offset = static_cast<std::size_t>(record - tree_.base());
        writeElement(offset, false, tagLength, 0, count, 0);
        h.out.cursor = out;
        result = {offset, offset + sizeof(XmlElement), tagLength, open};
        // Linked where readStartTag leaves the cursor, and so failing there.
        const char* const after = open ? next : q + i + 2;
        adopt(after, parent, result);
        at = next ? next : passNext(h, after);
        return true;
    }

    // Reads a start tag from just after its '<', and the text after it, and
    // writes the element into the tree. When the element is open, p then stands
    // after the '<' that ends the text.
    VESK_INLINE StartTag readStartTag(Hot& h, const char*& p) {
        // Declarations, comments and processing instructions, where an element may start.
        if (p != h.end && (*p == '!' || *p == '?'))
            p = skipItems(p);
        if (p == h.end || !Bytes::kNameStart.contains(*p))
            failElement(p, ReadFailure::kBadElementStart, "problem parsing");

        // The tag name, and its first colon on the way.
        const char* const tag = p;
        const char* colon = nullptr;
        for (;;) {
            p = toNameEnd<Stop::kTagNameOrPrefixEnd>(h, p);
            if (*p != ':')
                break;
            if (!colon)
                colon = p;
            ++p;
        }
        const auto tagLength = static_cast<std::size_t>(p - tag);
        const std::size_t nameOffset = colon ? static_cast<std::size_t>(colon - tag) + 1 : 0;

        // A record is wide from the start when its tag needs it, and is widened
        // later when its attributes or its text do.
        bool wide = tagLength >= kWide;
        const std::size_t recordSize = sizeof(XmlElement) + (wide ? sizeof(XmlElement::Wide) : 0);
        TreeBuffer::reserve(tree_, h.out, recordSize + tagLength + 1, tag);
        const auto offset = static_cast<std::size_t>(h.out.cursor - tree_.base());
        copy(h, h.out.cursor + recordSize, tag, tagLength);
        h.out.cursor += recordSize + tagLength + 1;

        const std::uint32_t attributeCount = readAttributes(h, p);

        std::size_t textLength = 0;
        const char* text = nullptr;
        bool open = false;
        const char* tagEnd;
        if (*p == '/') {
            p = expect(h, p + 1, '>');
            tagEnd = p;
        } else {
            ++p;  // the '>'
            tagEnd = p;
            if (p != h.end) {  // a start tag that ends the document ends its element too
                // The text without the white space at its ends.
                text = overSpace(h, p);
                if (text == h.end || *text != '<') {
                    const Text kept = readText(h.out, text, p);
                    h.out = kept.out;
                    textLength = kept.length;
                } else {
                    p = text + 1;
                }
                open = true;
            }
        }

        if (!wide && (attributeCount >= kWide || textLength >= kWide)) {
            widen(h.out, offset, p);
            wide = true;
        }
        XmlElement* const element =
            writeElement(offset, wide, tagLength, nameOffset, attributeCount, textLength);
        if constexpr (kObserved) {
            observer_->element(*element, tag - 1, tagEnd, textLength ? text : nullptr, open);
            auto name = attributeNames_.begin();
            for (const XmlAttribute& attribute : element->attributes())
                observer_->attribute(attribute, *name++);
        }
        const std::size_t copy =
            offset + sizeof(XmlElement) + (wide ? sizeof(XmlElement::Wide) : 0);
        return {offset, copy, tagLength, open};
    }

    // The attributes of a start tag from the end of its name, written into the
    // tree; p is left on the '/' or '>' that ends them. Returns their number.
    VESK_INLINE std::uint32_t readAttributes(Hot& h, const char*& p) {
        std::uint32_t count = 0;
        if constexpr (kObserved)
            attributeNames_.clear();
        // The end of the document counts as neither '/' nor '>', so a start tag cut
        // short fails in the name scan below rather than looping.
        while (p == h.end || (*p != '/' && *p != '>')) {
            p = overSpace(h, p);
            const char* const name = p;
            const char* const nameEnd = p = toNameEnd<Stop::kAttributeNameEnd>(h, p);
            if (*nameEnd == '/' || *nameEnd == '>') {
                if constexpr (kObserved) {
                    if (nameEnd != name)
                        observer_->droppedAttribute(name, nameEnd, nameEnd);
                }
            } else {
                p = overBeforeValue(h, p);
                if (p != h.end && (*p == '"' || *p == '\'')) {
                    const char* const value = p + 1;
                    p = *p == '"' ? index_.template find<Stop::kDoubleQuote>(h.index, h.end, value)
                                  : index_.template find<Stop::kSingleQuote>(h.index, h.end, value);
                    if (p == h.end)
                        failPastEnd();
                    writeAttribute(h, name, static_cast<std::size_t>(nameEnd - name), value,
                                   static_cast<std::size_t>(p - value));
                    ++count;
                    ++p;  // the closing quote
                } else if constexpr (kObserved) {
                    observer_->droppedAttribute(name, nameEnd, p);
                }
                // Any other byte begins the next pass: an unquoted value reads as a name.
            }
            p = overSpace(h, p);
        }
        return count;
    }

    // The one writer of an element's record, at offset in the tree: the
    // record, and when wide the fields that follow it. It has no sibling and
    // no children yet; adopt and the close tag give it those.
    VESK_INLINE XmlElement* writeElement(std::size_t offset, bool wide, std::size_t tagLength,
                                         std::size_t nameOffset, std::uint32_t attributeCount,
                                         std::size_t textLength) {
        char* const at = tree_.base() + offset;
        auto* element = new (at) XmlElement;
        element->next_.set(0);
        element->childCount_.set(0);
        if (!wide) {
            element->tagLength_.set(length32(tagLength));
            element->nameOffset_.set(length32(nameOffset));
            element->attributeCount_.set(attributeCount);
            element->textLength_.set(length32(textLength));
        } else {
            element->tagLength_.set(kWide);
            element->nameOffset_.set(0);
            element->attributeCount_.set(0);
            element->textLength_.set(0);
            auto* fields = new (at + sizeof(XmlElement)) XmlElement::Wide;
            fields->tagLength.set(length32(tagLength));
            fields->nameOffset.set(length32(nameOffset));
            fields->attributeCount.set(attributeCount);
            fields->textLength.set(length32(textLength));
        }
        return element;
    }

    // The one writer of an attribute's record at out, wide as writeElement's.
    VESK_INLINE static void writeAttributeRecord(char* out, bool wide, std::size_t nameLength,
                                                 std::size_t valueLength) {
        auto* attribute = new (out) XmlAttribute;
        if (!wide) {
            attribute->nameLength_.set(length32(nameLength));
            attribute->valueLength_.set(length32(valueLength));
        } else {
            attribute->nameLength_.set(kWide);
            attribute->valueLength_.set(0);
            auto* fields = new (out + sizeof(XmlAttribute)) XmlAttribute::Wide;
            fields->nameLength.set(length32(nameLength));
            fields->valueLength.set(length32(valueLength));
        }
    }

    // A short element's record moved to its wide form: what was written after
    // the record moves up to make room for the wide fields.
    VESK_COLD void widen(Output& out, std::size_t offset, const char* unread) {
        TreeBuffer::reserve(tree_, out, sizeof(XmlElement::Wide), unread);
        char* const after = tree_.base() + offset + sizeof(XmlElement);
        std::memmove(after + sizeof(XmlElement::Wide), after,
                     static_cast<std::size_t>(out.cursor - after));
        out.cursor += sizeof(XmlElement::Wide);
    }

    VESK_INLINE void writeAttribute(Hot& h, const char* name, std::size_t nameLength,
                                    const char* value, std::size_t valueLength) {
        const bool wide = nameLength >= kWide || valueLength >= kWide;
        const std::size_t recordSize =
            sizeof(XmlAttribute) + (wide ? sizeof(XmlAttribute::Wide) : 0);
        const std::size_t size = recordSize + nameLength + valueLength + 2;
        TreeBuffer::reserve(tree_, h.out, size, name);
        char* const out = h.out.cursor;
        writeAttributeRecord(out, wide, nameLength, valueLength);
        char* const bytes = out + recordSize;
        copy(h, bytes, name, nameLength);
        copy(h, bytes + nameLength + 1, value, valueLength);
        h.out.cursor += size;
        if constexpr (kObserved)
            attributeNames_.push_back(name);
    }

    // The close tag of the frame's element from its '/'; returns the position
    // after the byte that ended the name, which nameEnd is set to.
    VESK_INLINE const char* readCloseTag(Hot& h, const char* p, const Frame& frame,
                                         const XmlElement& element, const char*& nameEnd) {
        const char* const close = p + 1;
        // Spelled as the start tag was, and ended by a byte of the close-name set:
        // a start tag's name holds none of those bytes, so the name ends right there.
        const std::size_t n = frame.tagLength;
        if (static_cast<std::size_t>(h.end - close) > n &&
            sameBytes(h, close, tree_.base() + frame.tag, n) &&
            Bytes::kCloseNameEnd.contains(close[n])) {
            nameEnd = close + n;
            return nameEnd + 1;
        }
        return readOtherCloseTag(close, element, nameEnd);
    }

    // A close tag spelled otherwise: the same name with another spelling of its
    // prefix, a mismatch, or a name cut short by the end.
    const char* readOtherCloseTag(const char* close, const XmlElement& element,
                                  const char*& nameEnd) {
        const char* const p = nameEnd = findAnyOf(close, end_, Bytes::kCloseNameEnd);
        if (p == end_)
            failPastEnd();
        const std::string_view tag(close, static_cast<std::size_t>(p - close));
        const std::size_t colon = tag.find(':');
        const std::string_view closePrefix =
            colon == std::string_view::npos ? std::string_view() : tag.substr(0, colon);
        const std::string_view closeName =
            colon == std::string_view::npos ? tag : tag.substr(colon + 1);
        if (closePrefix != element.prefix() || closeName != element.name()) {
            report(ReadFailure::kCloseTagMismatch, p);
            parser_.seek(p);
            std::string message("expecting close tag for ");
            message.append(element.prefix()).append(":").append(element.name());
            message.append(", but found ").append(closePrefix).append(":").append(closeName);
            throw XmlElement::Exception(std::move(message));
        }
        // The '>', or the white space that ended the name.
        return p + 1;
    }

    Parser& parser_;
    const char* const end_;
    StructureIndex index_;
    TreeBuffer tree_;
    std::vector<Frame> stack_;
    ReadObserver* const observer_;
    std::vector<const char*> attributeNames_;  // of the start tag read last, when observed
};

XmlElement::Ptr readWith(Parser& parser, ByteBlock& document, ClassifyBlocks classify) {
    return TreeBuilder<false>(parser, document, classify).build();
}

XmlElement::Ptr readWith(Parser& parser, ClassifyBlocks classify, ReadObserver* observer) {
    if (observer)
        return TreeBuilder<true>(parser, observer, classify).build();
    return TreeBuilder<false>(parser, nullptr, classify).build();
}

}  // namespace detail

XmlElement::Ptr XmlElement::read(Parser& parser) {
    return detail::TreeBuilder<false>(parser, nullptr, detail::bestClassifier()).build();
}

XmlElement::Ptr XmlElement::read(Parser& parser, detail::ByteBlock& document) {
    return detail::TreeBuilder<false>(parser, document, detail::bestClassifier()).build();
}

XmlElement::Ptr XmlElement::read(Parser& parser, ReadObserver& observer) {
    return detail::TreeBuilder<true>(parser, &observer, detail::bestClassifier()).build();
}

}  // namespace Vesk
