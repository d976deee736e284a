/*
 * Turns one parse of a tuning file into tables that answer which element, attribute or other
 * construct stands at a byte offset. While the parser runs, an observer converts each pointer it
 * is handed into an offset and appends spans to the map. Once the tree is complete, a second walk
 * over it ties those spans to element and attribute addresses, and the pair lists are then sorted
 * so lookups can bisect. Lookups by element or attribute need that walk to have paired everything,
 * whereas construct ends stay available even when the parse fails.
 */
#include "lsp/SourceMap.h"

#include <algorithm>
#include <cstring>

#include "Parser.h"
#include "ReadObserver.h"

namespace Sonalith::Lsp {

using Vesk::XmlAttribute;
using Vesk::XmlElement;

namespace {

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

}  // namespace

// Copies what the reader reports while the tree still grows (its element
// addresses do not last), in document order.
class SourceNotes : public Vesk::ReadObserver {
  public:
    SourceNotes(std::string_view bytes, SourceMap& map) : base_(bytes.data()), map_(map) {}

    void element(const XmlElement& element, const char* lt, const char* tagEnd, const char* text,
                 bool hasContent) override {
        ElementSpan span;
        // With nothing open, the element names itself as parent, since its index will be the
        // present size of the list. The climb in elementAt stops on that self-reference.
        span.parent = open_.empty() ? map_.elements_.size() : open_.back();
        span.lt = at(lt);
        span.tagEnd = at(tagEnd);
        // These ends suit an element without content; closeTag overwrites both for one that has a
        // close tag.
        span.end = span.tagEnd;
        span.closeLt = span.tagEnd;
        // The 1 is for the colon. For `<a:b>` at offset 10 the name ends at 10 + 1 + 2 + 1 = 14,
        // so [11, 14) is `a:b`.
        const std::size_t prefix = element.prefix().empty() ? 0 : element.prefix().size() + 1;
        span.nameEnd = span.lt + 1 + prefix + element.name().size();
        map_.constructs_.emplace_back(span.lt, span.tagEnd);
        if (text)
            map_.constructs_.emplace_back(at(text), at(text) + element.text().size());
        // Must come before the push_back below: the size is still this element's own index.
        if (hasContent)
            open_.push_back(map_.elements_.size());
        map_.elements_.push_back(span);
    }

    void attribute(const XmlAttribute& attribute, const char* name) override {
        AttributeSpan span;
        span.name = at(name);
        // The opening quote is the first after the name: names hold none.
        std::size_t quote = span.name + attribute.name().size();
        while (quote < size() && base_[quote] != '"' && base_[quote] != '\'')
            ++quote;
        // For `gain="-6"` at offset 20 the quote is at 24, the value is [25, 27), and the
        // construct ends at 28, past the closing quote. The min calls keep every offset within the
        // input.
        span.valueBegin = std::min(quote + 1, size());
        span.valueEnd = std::min(span.valueBegin + attribute.value().size(), size());
        map_.constructs_.emplace_back(span.name, std::min(span.valueEnd + 1, size()));
        attributes_.push_back(span);
    }

    void droppedAttribute(const char* name, const char* nameEnd, const char* next) override {
        DroppedSpan span{at(name), at(nameEnd), std::nullopt};
        // `target=-6`: the value runs from where the reader went on to the next
        // white space or the end of the tag.
        const std::string_view between(nameEnd, static_cast<std::size_t>(next - nameEnd));
        if (between.find('=') != std::string_view::npos) {
            std::size_t end = at(next);
            // A slash ends the value only when '>' follows, so `a/b` stays whole while `-6/>`
            // gives `-6`.
            while (end < size() && !isSpace(base_[end]) && base_[end] != '>' &&
                   !(base_[end] == '/' && end + 1 < size() && base_[end + 1] == '>'))
                ++end;
            // An equals sign with nothing after it leaves the value unset, and the construct then
            // ends with the name.
            if (end > at(next))
                span.value = std::make_pair(at(next), end);
        }
        map_.constructs_.emplace_back(span.name, span.value ? span.value->second : span.nameEnd);
        map_.dropped_.push_back(span);
    }

    void skippedItem(const char* lt, const char* gt) override {
        map_.constructs_.emplace_back(at(lt), std::min(at(gt) + 1, size()));
    }

    void skippedBytes(const char* begin, const char* end) override {
        // White space is trimmed from both sides, so a run of nothing else records no construct.
        while (begin != end && isSpace(*begin))
            ++begin;
        const char* last = end;
        while (last != begin && isSpace(last[-1]))
            --last;
        if (begin != last)
            map_.constructs_.emplace_back(at(begin), at(last));
    }

    void closeTag(const XmlElement&, const char* lt, const char* end) override {
        if (open_.empty())
            return;
        // The tag ends at its '>', before any bytes the reader passes over.
        const void* gt = std::memchr(lt, '>', static_cast<std::size_t>(end - lt));
        const std::size_t last = gt ? at(static_cast<const char*>(gt)) + 1 : at(end);
        map_.elements_[open_.back()].end = last;
        map_.elements_[open_.back()].closeLt = at(lt);
        open_.pop_back();
        map_.constructs_.emplace_back(at(lt), last);
    }

    // Joins the notes to the finished tree; false when they do not pair up.
    bool attach(const XmlElement& root) {
        // Both counters run across the whole recursive walk. An element's attributes are taken
        // before its children, so attribute notes must have been reported in that same order.
        std::size_t element = 0;
        std::size_t attribute = 0;
        bool paired = true;
        const auto visit = [&](const XmlElement& e, const auto& self) -> void {
            if (element >= map_.elements_.size()) {
                paired = false;
                return;
            }
            map_.elements_[element].element = &e;
            map_.elementIndex_.emplace_back(&e, element++);
            for (const XmlAttribute& a : e.attributes()) {
                if (attribute >= attributes_.size()) {
                    paired = false;
                    return;
                }
                map_.attributes_.emplace_back(&a, attributes_[attribute++]);
            }
            for (const XmlElement& child : e.children())
                self(child, self);
        };
        visit(root, visit);
        // The final counts also catch the opposite mismatch, where notes are left over after the
        // last element of the tree.
        return paired && element == map_.elements_.size() && attribute == attributes_.size();
    }

  private:
    std::size_t at(const char* p) const { return static_cast<std::size_t>(p - base_); }
    std::size_t size() const { return map_.bytes_.size(); }

    const char* const base_;
    SourceMap& map_;
    std::vector<std::size_t> open_;  // indexes of the elements whose close tag is to come
    // Held here until attach, because the map keys its attributes by their address in the finished
    // tree.
    std::vector<AttributeSpan> attributes_;
};

SourceMap::SourceMap(std::string_view bytes) : bytes_(bytes) {
    SourceNotes notes(bytes, *this);
    try {
        Vesk::Parser parser(bytes.data(), bytes.size());
        root_ = XmlElement::read(parser, notes);
    } catch (const std::exception&) {
        root_.reset();
    }
    const auto byFirst = [](const auto& a, const auto& b) { return a.first < b.first; };
    const auto sortByFirst = [&](auto& list) {
        if (!std::is_sorted(list.begin(), list.end(), byFirst))
            std::stable_sort(list.begin(), list.end(), byFirst);
    };
    sortByFirst(constructs_);
    // The address lists can be sorted only after attach has filled them. The elements themselves
    // stay in document order, as parent indexes and elementAt rely on it.
    if (root_ && notes.attach(*root_)) {
        sortByFirst(elementIndex_);
        sortByFirst(attributes_);
    } else if (root_) {
        // Not expected of the reader; without pairs no construct is found by
        // its element, and nothing wrong is shown.
        elements_.clear();
        elementIndex_.clear();
        attributes_.clear();
    }
    // Spans noted before a failed parse have no element to point to, so they go; constructs and
    // dropped names are kept.
    if (!root_) {
        elements_.clear();
        attributes_.clear();
    }
}

namespace {

// The entry of a list sorted by its keys whose key is key, or null.
template <class List, class Key>
const typename List::value_type* findIn(const List& list, const Key& key) {
    const auto found = std::lower_bound(
        list.begin(), list.end(), key,
        [](const typename List::value_type& entry, const Key& k) { return entry.first < k; });
    // lower_bound gives the first key not less than the one sought, so equality still has to be
    // checked.
    return found != list.end() && found->first == key ? &*found : nullptr;
}

}  // namespace

const ElementSpan* SourceMap::span(const XmlElement& element) const {
    const auto* found = findIn(elementIndex_, &element);
    return found ? &elements_[found->second] : nullptr;
}

const AttributeSpan* SourceMap::span(const XmlAttribute& attribute) const {
    const auto* found = findIn(attributes_, &attribute);
    return found ? &found->second : nullptr;
}

const ElementSpan* SourceMap::elementAt(std::size_t offset) const {
    auto next = std::upper_bound(elements_.begin(), elements_.end(), offset,
                                 [](std::size_t o, const ElementSpan& s) { return o < s.lt; });
    if (next == elements_.begin())
        return nullptr;
    const ElementSpan* span = &*(next - 1);
    // The last element starting at or before offset may already have ended, so the climb goes on
    // until an ancestor's end lies past it. In `<a><b/>x</a>`, offset 7 first finds b, which ends
    // at 7, then a, which ends at 12.
    while (offset >= span->end) {
        if (&elements_[span->parent] == span)
            return nullptr;
        span = &elements_[span->parent];
    }
    return span;
}

const XmlAttribute* SourceMap::attributeAt(const XmlElement& element, std::size_t offset) const {
    for (const XmlAttribute& attribute : element.attributes()) {
        const AttributeSpan* s = span(attribute);
        // The upper bound is inclusive, so the closing quote still counts as part of the
        // attribute.
        if (s && offset >= s->name && offset <= s->valueEnd)
            return &attribute;
    }
    return nullptr;
}

std::size_t SourceMap::constructEnd(std::size_t offset) const {
    const auto* found = findIn(constructs_, offset);
    // An empty text records a construct of no length; it falls through to offset + 1, so the range
    // stays non-empty before the end of the input.
    if (found && found->second > offset)
        return found->second;
    return std::min(offset + 1, bytes_.size());
}

}  // namespace Sonalith::Lsp
