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
        elements_.push_back({at(lt), text ? at(text) : ElementPlace::kNoText});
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

    void attribute(const XmlAttribute&, const char* name) override {
        attributes_.push_back(at(name));
    }

    void droppedAttribute(const char* name, const char* nameEnd, const char* next) override {
        pending_.push_back({at(name), at(nameEnd), at(next), nullptr});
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
        if (first != end && parent() != kNone) {
            reading_.passed.push_back({at(first), at(end), nullptr, afterItem_});
            passedIn_.push_back(parent());
        }
        reading_.last = {LastStep::kPassed, at(begin), at(end)};
    }

    void closeTag(const XmlElement&, const char* lt, const char*) override {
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
        std::vector<const XmlElement*> elements;
        elements.reserve(elements_.size());
        reading_.elements.reserve(elements_.size());
        reading_.attributes.reserve(attributes_.size());
        std::size_t attributeNumber = 0;
        std::vector<XmlElement::ChildList::iterator> pending;
        const XmlElement* element = &root;
        while (element) {
            const ElementNote& note = elements_.at(elements.size());
            elements.push_back(element);
            reading_.elements.push_back({element, note.lt, note.text});
            for (const XmlAttribute& attribute : element->attributes())
                reading_.attributes.push_back({&attribute, attributes_.at(attributeNumber++)});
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
        for (std::size_t i = 0; i != reading_.dropped.size(); ++i)
            reading_.dropped[i].element = elements.at(droppedIn_[i]);
        for (std::size_t i = 0; i != reading_.passed.size(); ++i)
            reading_.passed[i].parent = elements.at(passedIn_[i]);
        for (std::size_t i = 0; i != reading_.items.size(); ++i)
            reading_.items[i].parent = itemIn_[i] == kNone ? nullptr : elements.at(itemIn_[i]);
    }

    // After a failure nothing of the tree is left to point at.
    void forgetTree() {
        reading_.elements.clear();
        reading_.attributes.clear();
        reading_.dropped.clear();
        reading_.passed.clear();
        reading_.rest.reset();
        for (SkippedItem& item : reading_.items)
            item.parent = nullptr;
    }

  private:
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    struct ElementNote {
        std::size_t lt;
        std::size_t text;  // ElementPlace::kNoText when its text is empty
    };

    std::size_t at(const char* p) const { return static_cast<std::size_t>(p - base_); }
    const char* end() const { return base_ + reading_.bytes.size(); }
    static bool onlySpace(const char* begin, const char* end) {
        return std::all_of(begin, end, [](char c) { return Vesk::Bytes::kSpace.contains(c); });
    }
    // The number of the innermost open element; kNone before the root.
    std::size_t parent() const { return parents_.empty() ? kNone : parents_.back(); }

    const char* const base_;
    Reading& reading_;
    const std::function<bool()>* stop_;
    static constexpr std::size_t kStopEvery = 4096;
    std::vector<ElementNote> elements_;    // by number
    std::vector<std::size_t> attributes_;  // their names, in document order
    std::vector<DroppedName> pending_;     // of the start tag being read
    std::vector<std::size_t> parents_;     // numbers of the open elements
    // The number of the element each of reading_.dropped, .passed and .items
    // belongs to, index by index.
    std::vector<std::size_t> droppedIn_, passedIn_, itemIn_;
    bool afterItem_ = false;
    std::optional<Vesk::ReadFailure> failure_;
};

// The place of what stands at address in places, which are in the order of
// their addresses.
template <class Place, class Node, class Address>
const Place& placeAt(const std::vector<Place>& places, const Node* node, Address address) {
    const auto found = std::lower_bound(places.begin(), places.end(), node,
                                        [&](const Place& place, const Node* wanted) {
                                            return std::less<const Node*>()(place.*address, wanted);
                                        });
    if (found == places.end() || (*found).*address != node)
        throw std::out_of_range("not an element or attribute of the reading's tree");
    return *found;
}

}  // namespace

std::size_t Reading::offset(const XmlElement& element) const {
    return placeAt(elements, &element, &ElementPlace::element).lt;
}

std::size_t Reading::offset(const XmlAttribute& attribute) const {
    return placeAt(attributes, &attribute, &AttributePlace::attribute).name;
}

namespace {

Reading read(std::string_view bytes, const std::function<bool()>* stop) {
    Reading reading;
    reading.bytes = bytes;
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
