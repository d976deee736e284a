// What the reader tells an observer while it reads: where each element and
// attribute stands in the document, and every run of bytes it passes over
// without keeping. Tools that explain a document (what is dropped, where a
// value came from) watch the library's own reading instead of parsing again.
//
// All positions point into the document the Parser reads. Calls come in
// document order. Elements and attributes passed by reference belong to the
// tree under construction, whose block moves when it outgrows its first
// estimate, and which is discarded when reading fails: their addresses hold
// only during the call. An observer keeps copies, or counts them (the n-th
// element reported is the n-th of the finished tree in document order).
#pragma once

namespace Vesk {

class XmlAttribute;
class XmlElement;

// Why a reading failed, by what went wrong rather than by the wording of the
// exception's message.
enum class ReadFailure {
    kTruncated,           // the document ends where more must follow
    kBadElementStart,     // where an element must start, a byte that starts no name
    kItemBeforeCloseTag,  // a comment, declaration or processing instruction right
                          // before a close tag: an element must follow one
    kCdataInContent,      // the same with a CDATA section, whose content is not kept
    kBadEmptyTagEnd,      // a '/' in a start tag not followed at once by '>'
    kBadInstructionEnd,   // a processing instruction's second '?' not followed by '>'
    kCloseTagMismatch,    // a close tag that names another element
    kTooDeep,             // elements nested more than XmlElement::kMaxDepth levels
    kTooLarge,            // an element of 4 GiB or more in memory
};

class ReadObserver {
  public:
    virtual ~ReadObserver() = default;

    // An element's start tag was read and the element stored. lt is its '<',
    // tagEnd is just past the '>' that ends the start tag; text is where its
    // kept text starts in the document (null when its text is empty);
    // hasContent is true when children and a close tag are to follow.
    virtual void element(const XmlElement& element, const char* lt, const char* tagEnd,
                         const char* text, bool hasContent) {
        (void)element, (void)lt, (void)tagEnd, (void)text, (void)hasContent;
    }

    // Each stored attribute of the element just reported, in order: name is
    // where its name starts.
    virtual void attribute(const XmlAttribute& attribute, const char* name) {
        (void)attribute, (void)name;
    }

    // A name in a start tag that stores no attribute, because no quoted value
    // follows it (`enabled`, `target=-6`): [name, nameEnd) is the name, next is
    // where the reader goes on (the byte after any white space and '=', which
    // it reads as the next name unless it ends the tag).
    virtual void droppedAttribute(const char* name, const char* nameEnd, const char* next) {
        (void)name, (void)nameEnd, (void)next;
    }

    // A declaration, comment or CDATA section ('!' after lt) or a processing
    // instruction ('?' after lt), skipped where an element may start; gt is the
    // '>' where the reader took it to end.
    virtual void skippedItem(const char* lt, const char* gt) { (void)lt, (void)gt; }

    // Bytes passed over up to the next '<' and not kept: before the root, after
    // a skipped item, after a child's end (text after the first child, and what
    // follows the name in a close tag such as `</a x>`).
    virtual void skippedBytes(const char* begin, const char* end) { (void)begin, (void)end; }

    // The close tag of element: lt is its '<', end is just past its '>' (or,
    // for a tag such as `</a x>`, where the bytes passed over begin).
    virtual void closeTag(const XmlElement& element, const char* lt, const char* end) {
        (void)element, (void)lt, (void)end;
    }

    // The root is complete: nothing from rest onwards is read.
    virtual void rootEnded(const char* rest) { (void)rest; }

    // Reading fails, for the reason kind, with the parser's cursor at at; the
    // exception follows this call.
    virtual void failed(ReadFailure kind, const char* at) { (void)kind, (void)at; }
};

}  // namespace Vesk
