/*
 * Parses a buffer into an element tree and records, beside the tree, at which byte each part of it
 * stood. readWithPositions passes a Notes observer to XmlElement::read, and its callbacks turn the
 * pointers they get into offsets and store them in a Reading that both share. Notes carries the
 * open elements, the waiting dropped attributes and the last step from one callback to the next,
 * so it relies on being called in document order. When reading throws, everything tied to the tree
 * is emptied, and parseHint works on the positions that remain.
 */
#include "Reading.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "ByteClasses.h"
#include "ParseHint.h"
#include "Parser.h"
#include "ReadObserver.h"

namespace Sonalith::Tool {

namespace {

using Vesk::XmlAttribute;
using Vesk::XmlElement;

// Holds a pointer into the bytes and a reference to the reading, so both must outlive it. parents_
// and reading_.open are stacks that move together: element() pushes on both and closeTag() pops
// both.
class Notes : public Vesk::ReadObserver {
  public:
    Notes(std::string_view bytes, Reading& reading) : base_(bytes.data()), reading_(reading) {}

    void element(const XmlElement& element, const char* lt, const char* tagEnd, const char* text,
                 bool hasContent) override {
        reading_.elementAt.emplace(&element, at(lt));
        if (text)
            reading_.textAt.emplace(&element, at(text));
        // Dropped attributes are reported before their element is, so they wait in pending_ with a
        // null element and get it here. Clearing the list keeps them from being given to the next
        // element as well.
        for (DroppedName& name : pending_) {
            name.element = &element;
            reading_.dropped.push_back(name);
        }
        pending_.clear();
        LastStep& last = reading_.last;
        last = {hasContent ? LastStep::kOpenElement : LastStep::kElement, at(lt), std::nullopt};
        // Only an element with content goes on the stacks. closeTag() pops without a test, so it
        // must be called for just these elements.
        if (hasContent) {
            reading_.open.push_back(
                {std::string(element.prefix()), std::string(element.name()), at(lt)});
            parents_.push_back(&element);
            // Where the content goes on: the first '<' after the kept text, which
            // holds none, or after the start tag's '>' when only white space
            // stands between.
            const char* const from = text ? text : tagEnd - 1;
            {
                const void* lessThan =
                    std::memchr(from, '<', static_cast<std::size_t>(end() - from));
                // In "<a>  <b>" from is the '>' at 2 and the next '<' is at 5; bytes 3 and 4 are
                // spaces, so nextLt is 5. Were another byte between them and no text kept, nextLt
                // would stay empty.
                if (lessThan && (text || onlySpace(from + 1, static_cast<const char*>(lessThan))))
                    last.nextLt = at(static_cast<const char*>(lessThan));
            }
        }
        afterItem_ = false;
    }

    void attribute(const XmlAttribute& attribute, const char* name) override {
        reading_.attributeAt.emplace(&attribute, at(name));
    }

    void droppedAttribute(const char* name, const char* nameEnd, const char* next) override {
        pending_.push_back({at(name), at(nameEnd), at(next), nullptr});
    }

    void skippedItem(const char* lt, const char* gt) override {
        reading_.items.push_back({at(lt), at(gt), parent()});
        reading_.last = {LastStep::kItem, at(lt), std::nullopt};
        // Stays set through later skipped bytes until an element or a close tag comes, so each
        // passed run knows whether an item stood before it.
        afterItem_ = true;
    }

    void skippedBytes(const char* begin, const char* end) override {
        const char* first = begin;
        while (first != end && isSpace(*first))
            ++first;
        // Only a run that holds more than white space and lies inside an open element is kept,
        // from its first other byte on. For two spaces and "ab" at 10 to 14, passed starts at 12,
        // while last covers the whole run from 10.
        if (first != end && parent())
            reading_.passed.push_back({at(first), at(end), parent(), afterItem_});
        reading_.last = {LastStep::kPassed, at(begin), at(end)};
    }

    void closeTag(const XmlElement&, const char* lt, const char*) override {
        reading_.open.pop_back();
        parents_.pop_back();
        reading_.last = {LastStep::kCloseTag, at(lt), std::nullopt};
        afterItem_ = false;
    }

    void rootEnded(const char* rest) override { reading_.rest = at(rest); }

    // After a failure the tree is not handed out, so pointers to its elements must not stay
    // behind, neither as map keys nor in lists. The skipped items keep their offsets and lose just
    // the parent; open and last hold copied names and offsets and stay as they are.
    void forgetTree() {
        reading_.elementAt.clear();
        reading_.textAt.clear();
        reading_.attributeAt.clear();
        reading_.dropped.clear();
        reading_.passed.clear();
        reading_.rest.reset();
        for (SkippedItem& item : reading_.items)
            item.parent = nullptr;
    }

  private:
    std::size_t at(const char* p) const { return static_cast<std::size_t>(p - base_); }
    const char* end() const { return base_ + reading_.bytes.size(); }
    static bool onlySpace(const char* begin, const char* end) {
        return std::all_of(begin, end, isSpace);
    }
    const XmlElement* parent() const { return parents_.empty() ? nullptr : parents_.back(); }

    const char* const base_;
    Reading& reading_;
    std::vector<DroppedName> pending_;  // of the start tag being read
    std::vector<const XmlElement*> parents_;
    bool afterItem_ = false;
};

}  // namespace

Reading readWithPositions(std::string_view bytes) {
    Reading reading;
    // Set before reading starts, because Notes finds the end of the buffer from this size.
    reading.bytes = bytes;
    Notes notes(bytes, reading);
    // Optional because constructing the parser can itself throw. It is declared outside the try
    // block so that the handlers can still ask how far it got; if it was never made, there is no
    // position.
    std::optional<Vesk::Parser> parser;
    const auto position = [&]() -> std::optional<std::size_t> {
        if (!parser)
            return std::nullopt;
        return static_cast<std::size_t>(parser->current() - parser->begin());
    };
    try {
        parser.emplace(bytes.data(), bytes.size());
        reading.root = XmlElement::read(*parser, notes);
    } catch (const Vesk::Parser::Exception& e) {
        reading.failure = ReadFailure{e.message(), position(), std::string()};
    } catch (const XmlElement::Exception& e) {
        reading.failure = ReadFailure{e.message(), position(), std::string()};
    } catch (const std::bad_alloc&) {
        reading.failure = ReadFailure{"out of memory", std::nullopt, std::string()};
    }
    if (reading.failure) {
        // The order matters: the pointers go first, then the hint is worked out from a reading
        // that already holds its failure.
        notes.forgetTree();
        reading.failure->hint = parseHint(reading);
    }
    return reading;
}

}  // namespace Sonalith::Tool
