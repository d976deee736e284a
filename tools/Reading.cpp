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

class Notes : public Vesk::ReadObserver {
  public:
    Notes(std::string_view bytes, Reading& reading) : base_(bytes.data()), reading_(reading) {}

    void element(const XmlElement& element, const char* lt, const char* text,
                 bool hasContent) override {
        reading_.elementAt.emplace(&element, at(lt));
        if (text)
            reading_.textAt.emplace(&element, at(text));
        const bool droppedNames = !pending_.empty();
        for (DroppedName& name : pending_) {
            name.element = &element;
            reading_.dropped.push_back(name);
        }
        pending_.clear();
        LastStep& last = reading_.last;
        last = {hasContent ? LastStep::kOpenElement : LastStep::kElement, at(lt), std::nullopt};
        if (hasContent) {
            reading_.open.push_back(
                {std::string(element.prefix()), std::string(element.name()), at(lt)});
            parents_.push_back(&element);
            // Where the content goes on: the first '<' after the kept text, which
            // holds none; after a start tag without attributes, the first '<'
            // after its '>' when only white space stands between.
            const char* from = text;
            if (!text && element.attributes().empty() && !droppedNames)
                from = static_cast<const char*>(
                    std::memchr(lt, '>', static_cast<std::size_t>(end() - lt)));
            if (from) {
                const void* lessThan =
                    std::memchr(from, '<', static_cast<std::size_t>(end() - from));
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
        afterItem_ = true;
    }

    void skippedBytes(const char* begin, const char* end) override {
        const char* first = begin;
        while (first != end && isSpace(*first))
            ++first;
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

// The message as the reader made it. what() stops at the first NUL, but the
// reader's messages are fixed words and bytes of the document, so the rest is
// put back from the document: candidate is the message those bytes give, taken
// only when what() is exactly its part before a NUL.
std::string wholeMessage(const char* what, const std::string& candidate) {
    const std::size_t shown = std::strlen(what);
    if (candidate.size() > shown && candidate.compare(0, shown, what) == 0 &&
        candidate[shown] == '\0')
        return candidate;
    return what;
}

// A failed move of the Parser quotes every byte from the cursor to the end.
std::string parserMessage(const char* what, std::string_view bytes, std::size_t at) {
    const char* quote = std::strstr(what, ": [");
    if (!quote)
        return what;
    std::string candidate(what, static_cast<std::size_t>(quote - what) + 3);
    candidate.append(bytes.substr(at)).append("]");
    return wholeMessage(what, candidate);
}

// A close tag that does not match names the open element and the close tag's
// name, which runs back from the cursor to the "</" that starts it: the bytes
// before that '<' in the same run are text or passed bytes, which hold no '<'.
std::string closeTagMessage(const char* what, std::string_view bytes, std::size_t at,
                            const std::vector<OpenElement>& open) {
    if (open.empty() || at > bytes.size())
        return what;
    std::size_t start = at;
    while (start > 0 && !isSpace(bytes[start - 1]) && bytes[start - 1] != '>')
        --start;
    const std::size_t lt = bytes.find('<', start);
    if (lt == std::string_view::npos || lt + 2 > at || bytes[lt + 1] != '/')
        return what;
    const std::string_view tag = bytes.substr(lt + 2, at - lt - 2);
    const std::size_t colon = tag.find(':');
    const std::string_view closePrefix =
        colon == std::string_view::npos ? std::string_view() : tag.substr(0, colon);
    const std::string_view closeName =
        colon == std::string_view::npos ? tag : tag.substr(colon + 1);
    std::string candidate =
        "expecting close tag for " + open.back().prefix + ":" + open.back().name + ", but found ";
    candidate.append(closePrefix).append(":").append(closeName);
    return wholeMessage(what, candidate);
}

}  // namespace

Reading readWithPositions(std::string_view bytes) {
    Reading reading;
    reading.bytes = bytes;
    Notes notes(bytes, reading);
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
        const auto at = position();
        reading.failure =
            ReadFailure{at ? parserMessage(e.what(), bytes, *at) : e.what(), at, std::string()};
    } catch (const XmlElement::Exception& e) {
        const auto at = position();
        reading.failure = ReadFailure{
            at ? closeTagMessage(e.what(), bytes, *at, reading.open) : e.what(), at, std::string()};
    } catch (const std::bad_alloc&) {
        reading.failure = ReadFailure{"out of memory", std::nullopt, std::string()};
    }
    if (reading.failure) {
        notes.forgetTree();
        reading.failure->hint = parseHint(reading);
    }
    return reading;
}

}  // namespace Sonalith::Tool
