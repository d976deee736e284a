#include "source/Reading.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <new>
#include <stdexcept>

#include "ByteSet.h"
#include "Parser.h"
#include "ReadObserver.h"
#include "source/ParseHint.h"

namespace Sonalith::Tool {

namespace {

using Vesk::XmlAttribute;
using Vesk::XmlElement;

// The tree's block may move while it grows, so the notes name elements and
// attributes by their number in document order while the reader reads, and
// attach to the final tree only after reading is done (attach), by walking it
// in that same order.
// Thrown by the notes through the reader, which frees what it built, when the
// reading is no longer wanted.
struct Stopped {};

class Notes : public Vesk::ReadObserver {
  public:
    Notes(std::string_view bytes, Reading& reading, const std::function<bool()>* stop)
        : base_(bytes.data()), reading_(reading), stop_(stop) {}

    void element(const XmlElement& element, const char* lt, const char* tagEnd, const char* text,
                 bool hasContent) override {
        const std::size_t number = elements_.size();
        // Asked seldom: the caller's test may take a lock.
        if (stop_ && number % kStopEvery == kStopEvery - 1 && (*stop_)())
            throw Stopped();
        const std::size_t prefix = element.prefix().empty() ? 0 : element.prefix().size() + 1;
        ElementPlace note{nullptr, at(lt), text ? at(text) : ElementPlace::kNoText, 0, 0,
                          0,       0,      parent() == kNone ? number : parent()};
        note.nameEnd = note.lt + 1 + prefix + element.name().size();
        note.tagEnd = note.closeLt = note.end = at(tagEnd);
        elements_.push_back(note);
        for (DroppedName& name : pending_) {
            reading_.dropped.push_back(name);
            droppedIn_.push_back(number);
        }
        pending_.clear();
        LastStep& last = reading_.last;
        last = {hasContent ? LastStep::kOpenElement : LastStep::kElement, at(lt), std::nullopt};
        if (hasContent) {
            reading_.open.push_back(
                {std::string(element.prefix()), std::string(element.name()), at(lt)});
            parents_.push_back(number);
            // Where the content goes on: the first '<' after the kept text, which
            // holds none, or after the start tag's '>' when only white space
            // stands between.
            const char* const from = text ? text : tagEnd - 1;
            {
                const void* lessThan =
                    std::memchr(from, '<', static_cast<std::size_t>(end() - from));
                if (lessThan && (text || onlySpace(from + 1, static_cast<const char*>(lessThan))))
                    last.nextLt = at(static_cast<const char*>(lessThan));
            }
        }
        afterItem_ = false;
    }

    void attribute(const XmlAttribute& attribute, const char* name) override {
        AttributePlace note{nullptr, at(name), 0, 0};
        // The opening quote is the first after the name: names hold none.
        std::size_t quote = note.name + attribute.name().size();
        while (quote < size() && base_[quote] != '"' && base_[quote] != '\'')
            ++quote;
        note.valueBegin = std::min(quote + 1, size());
        note.valueEnd = std::min(note.valueBegin + attribute.value().size(), size());
        attributes_.push_back(note);
    }

    void droppedAttribute(const char* name, const char* nameEnd, const char* next) override {
        DroppedName dropped{at(name), at(nameEnd), at(next), nullptr};
        // `target=-6`: the value runs from where the reader went on to the next
        // white space or the end of the tag.
        if (std::memchr(nameEnd, '=', static_cast<std::size_t>(next - nameEnd))) {
            std::size_t valueEnd = at(next);
            while (valueEnd < size() && !Vesk::Bytes::kSpace.contains(base_[valueEnd]) &&
                   base_[valueEnd] != '>' &&
                   !(base_[valueEnd] == '/' && valueEnd + 1 < size() && base_[valueEnd + 1] == '>'))
                ++valueEnd;
            dropped.valueBegin = at(next);
            dropped.valueEnd = valueEnd;
        }
        pending_.push_back(dropped);
    }

    void skippedItem(const char* lt, const char* gt) override {
        reading_.items.push_back({at(lt), at(gt), nullptr});
        itemIn_.push_back(parent());
        reading_.last = {LastStep::kItem, at(lt), std::nullopt};
        afterItem_ = true;
    }

    void skippedBytes(const char* begin, const char* end) override {
        const char* first = begin;
        while (first != end && Vesk::Bytes::kSpace.contains(*first))
            ++first;
        const char* last = end;
        while (last != first && Vesk::Bytes::kSpace.contains(last[-1]))
            --last;
        if (first != last)
            reading_.passedRuns.emplace_back(at(first), at(last));
        if (first != end && parent() != kNone) {
            reading_.passed.push_back({at(first), at(end), nullptr, afterItem_});
            passedIn_.push_back(parent());
        }
        reading_.last = {LastStep::kPassed, at(begin), at(end)};
    }

    void closeTag(const XmlElement&, const char* lt, const char* tagEnd) override {
        // The tag ends at its '>', before any bytes the reader passes over.
        const void* gt = std::memchr(lt, '>', static_cast<std::size_t>(tagEnd - lt));
        const std::size_t last = gt ? at(static_cast<const char*>(gt)) + 1 : at(tagEnd);
        ElementPlace& closed = elements_[parents_.back()];
        closed.closeLt = at(lt);
        closed.end = last;
        reading_.closeTags.emplace_back(at(lt), last);
        reading_.open.pop_back();
        parents_.pop_back();
        reading_.last = {LastStep::kCloseTag, at(lt), std::nullopt};
        afterItem_ = false;
    }

    void rootEnded(const char* rest) override { reading_.rest = at(rest); }

    void failed(Vesk::ReadFailure kind, const char*) override { failure_ = kind; }
    std::optional<Vesk::ReadFailure> failure() const { return failure_; }

    // Gives the notes the addresses of the finished tree: its elements and
    // attributes in document order are the ones reported, in that order.
    void attach(const XmlElement& root) {
        // The notes become the reading's places as they stand, each given its
        // element or attribute in the walk: no copy of millions of places.
        reading_.elements = std::move(elements_);
        reading_.attributes = std::move(attributes_);
        std::size_t elementNumber = 0;
        std::size_t attributeNumber = 0;
        std::vector<XmlElement::ChildList::iterator> pending;
        const XmlElement* element = &root;
        while (element) {
            reading_.elements.at(elementNumber++).element = element;
            for (const XmlAttribute& attribute : element->attributes())
                reading_.attributes.at(attributeNumber++).attribute = &attribute;
            // Down to the first child, else on to the next sibling of the
            // nearest element that has one.
            if (!element->children().empty()) {
                pending.push_back(++element->children().begin());
                element = &*element->children().begin();
                continue;
            }
            element = nullptr;
            while (!pending.empty() && !element) {
                XmlElement::ChildList::iterator& next = pending.back();
                if (next != XmlElement::ChildList::iterator()) {
                    element = &*next++;
                } else {
                    pending.pop_back();
                }
            }
        }
        const auto elementOf = [&](std::size_t number) {
            return reading_.elements.at(number).element;
        };
        for (std::size_t i = 0; i != reading_.dropped.size(); ++i)
            reading_.dropped[i].element = elementOf(droppedIn_[i]);
        for (std::size_t i = 0; i != reading_.passed.size(); ++i)
            reading_.passed[i].parent = elementOf(passedIn_[i]);
        for (std::size_t i = 0; i != reading_.items.size(); ++i)
            reading_.items[i].parent = itemIn_[i] == kNone ? nullptr : elementOf(itemIn_[i]);
    }

    // After a failure nothing of the tree is left to point at.
    void forgetTree() {
        reading_.elements.clear();
        reading_.attributes.clear();
        reading_.dropped.clear();
        reading_.passed.clear();
        reading_.closeTags.clear();
        reading_.passedRuns.clear();
        reading_.rest.reset();
        for (SkippedItem& item : reading_.items)
            item.parent = nullptr;
    }

  private:
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

    std::size_t at(const char* p) const { return static_cast<std::size_t>(p - base_); }
    const char* end() const { return base_ + reading_.bytes.size(); }
    std::size_t size() const { return reading_.bytes.size(); }
    static bool onlySpace(const char* begin, const char* end) {
        return std::all_of(begin, end, [](char c) { return Vesk::Bytes::kSpace.contains(c); });
    }
    // The number of the innermost open element; kNone before the root.
    std::size_t parent() const { return parents_.empty() ? kNone : parents_.back(); }

    const char* const base_;
    Reading& reading_;
    const std::function<bool()>* stop_;
    static constexpr std::size_t kStopEvery = 4096;
    std::vector<ElementPlace> elements_;      // by number, without their elements yet
    std::vector<AttributePlace> attributes_;  // in document order, without their attributes yet
    std::vector<DroppedName> pending_;        // of the start tag being read
    std::vector<std::size_t> parents_;        // numbers of the open elements
    // The number of the element each of reading_.dropped, .passed and .items
    // belongs to, index by index.
    std::vector<std::size_t> droppedIn_, passedIn_, itemIn_;
    bool afterItem_ = false;
    std::optional<Vesk::ReadFailure> failure_;
};

// The place of what stands at address in places, which are in the order of
// their addresses.
template <class Place, class Node, class Address>
const Place* placeAt(const std::vector<Place>& places, const Node* node, Address address) {
    const auto found = std::lower_bound(places.begin(), places.end(), node,
                                        [&](const Place& place, const Node* wanted) {
                                            return std::less<const Node*>()(place.*address, wanted);
                                        });
    if (found == places.end() || (*found).*address != node)
        return nullptr;
    return &*found;
}

}  // namespace

std::size_t Reading::offset(const XmlElement& element) const {
    const ElementPlace* found = place(element);
    if (!found)
        throw std::out_of_range("not an element of the reading's tree");
    return found->lt;
}

std::size_t Reading::offset(const XmlAttribute& attribute) const {
    const AttributePlace* found = place(attribute);
    if (!found)
        throw std::out_of_range("not an attribute of the reading's tree");
    return found->name;
}

const ElementPlace* Reading::place(const XmlElement& element) const {
    return placeAt(elements, &element, &ElementPlace::element);
}

const AttributePlace* Reading::place(const XmlAttribute& attribute) const {
    return placeAt(attributes, &attribute, &AttributePlace::attribute);
}

const ElementPlace* Reading::elementAt(std::size_t at) const {
    auto next = std::upper_bound(elements.begin(), elements.end(), at,
                                 [](std::size_t o, const ElementPlace& p) { return o < p.lt; });
    if (next == elements.begin())
        return nullptr;
    const ElementPlace* found = &*(next - 1);
    while (at >= found->end) {
        if (isRoot(*found))
            return nullptr;
        found = &parentOf(*found);
    }
    return found;
}

const AttributePlace* Reading::attributeAt(const ElementPlace& element, std::size_t at) const {
    for (const XmlAttribute& attribute : element.element->attributes()) {
        const AttributePlace* found = place(attribute);
        if (found && at >= found->name && at <= found->valueEnd)
            return found;
    }
    return nullptr;
}

namespace {

// The end of the run in runs, sorted by their first bytes, that starts at at.
template <class List, class Begin, class End>
std::optional<std::size_t> endAt(const List& list, std::size_t at, Begin begin, End end) {
    const auto found = std::lower_bound(
        list.begin(), list.end(), at,
        [&](const typename List::value_type& item, std::size_t o) { return begin(item) < o; });
    if (found == list.end() || begin(*found) != at)
        return std::nullopt;
    return end(*found);
}

}  // namespace

std::size_t Reading::constructEnd(std::size_t at) const {
    const auto first = [](const auto& pair) { return pair.first; };
    const auto second = [](const auto& pair) { return pair.second; };
    std::optional<std::size_t> end = endAt(
        elements, at, [](const ElementPlace& p) { return p.lt; },
        [](const ElementPlace& p) { return p.tagEnd; });
    if (!end)
        end = endAt(
            attributes, at, [](const AttributePlace& p) { return p.name; },
            [&](const AttributePlace& p) { return std::min(p.valueEnd + 1, bytes.size()); });
    if (!end)
        end = endAt(
            dropped, at, [](const DroppedName& d) { return d.name; },
            [](const DroppedName& d) { return d.hasValue() ? d.valueEnd : d.nameEnd; });
    if (!end)
        end = endAt(closeTags, at, first, second);
    if (!end)
        end = endAt(
            items, at, [](const SkippedItem& i) { return i.lt; },
            [&](const SkippedItem& i) { return std::min(i.gt + 1, bytes.size()); });
    if (!end)
        end = endAt(passedRuns, at, first, second);
    if (!end) {
        // An element's kept text follows its start tag.
        const ElementPlace* owner = nullptr;
        auto next = std::upper_bound(elements.begin(), elements.end(), at,
                                     [](std::size_t o, const ElementPlace& p) { return o < p.lt; });
        if (next != elements.begin())
            owner = &*(next - 1);
        if (owner && owner->text == at && owner->element)
            end = at + owner->element->text().size();
    }
    if (end && *end > at)
        return *end;
    return std::min(at + 1, bytes.size());
}

namespace {

Reading read(std::string_view bytes, const std::function<bool()>* stop) {
    Reading reading;
    reading.bytes = bytes;
    reading.lines = LineIndex(bytes);
    Notes notes(bytes, reading, stop);
    std::optional<Vesk::Parser> parser;
    const auto position = [&]() -> std::optional<std::size_t> {
        if (!parser)
            return std::nullopt;
        return static_cast<std::size_t>(parser->current() - parser->begin());
    };
    try {
        parser.emplace(bytes.data(), bytes.size());
        reading.root = XmlElement::read(*parser, notes);
        notes.attach(*reading.root);
    } catch (const Vesk::Parser::Exception& e) {
        reading.failure = ReadFailure{e.message(), position(), std::string(), notes.failure()};
    } catch (const XmlElement::Exception& e) {
        reading.failure = ReadFailure{e.message(), position(), std::string(), notes.failure()};
    } catch (const std::bad_alloc&) {
        reading.failure = ReadFailure{"out of memory", std::nullopt, std::string()};
    }
    if (reading.failure) {
        reading.root.reset();
        notes.forgetTree();
        reading.failure->hint = parseHint(reading);
        reading.failure->cause = parseCause(reading);
    }
    return reading;
}

}  // namespace

Reading readWithPositions(std::string_view bytes) {
    return read(bytes, nullptr);
}

std::optional<Reading> readWithPositions(std::string_view bytes,
                                         const std::function<bool()>& stop) {
    try {
        return read(bytes, &stop);
    } catch (const Stopped&) {
        return std::nullopt;
    }
}

}  // namespace Sonalith::Tool
