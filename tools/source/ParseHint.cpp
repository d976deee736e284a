/*
 * Turns a failed reading into a sentence on the likely mistake, and where it can, into the offset
 * of that mistake. Both entry points build a Hints over the reading, whose failure must be set.
 * Hints works from the broadest explanation to the narrowest: the whole file, an item that ended
 * too soon, a mistake before the place of failure, and last the kind of failure itself. It draws
 * on the raw bytes and on what the reading noted: the skipped items, the elements still open and
 * the last step. An empty string means that there is no hint to give.
 */
#include "source/ParseHint.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "ByteSet.h"
#include "source/Document.h"
#include "source/ShownText.h"
#include "source/SkippedItems.h"
#include "source/TagName.h"

namespace Sonalith::Tool {

namespace {

// A text shorter than start gives a shorter substr, which compares unequal, so callers need not
// check the length.
bool startsWith(std::string_view text, std::string_view start) {
    return text.substr(0, start.size()) == start;
}

// A file in a wide encoding, by its byte-order mark or the NUL bytes of its
// first characters; empty for anything else.
std::string wideEncoding(std::string_view bytes) {
    using namespace std::string_view_literals;
    // The UTF-32 marks are tested before the UTF-16 ones, because FF FE 00 00 also begins with FF
    // FE. The sv suffix keeps the NUL bytes in the literal; as a plain C string the big-endian
    // mark would be empty and match every file.
    if (startsWith(bytes, "\xFF\xFE\0\0"sv))
        return "UTF-32 (little-endian), by its byte-order mark";
    if (startsWith(bytes, "\0\0\xFE\xFF"sv))
        return "UTF-32 (big-endian), by its byte-order mark";
    if (startsWith(bytes, "\xFF\xFE"sv))
        return "UTF-16 (little-endian), by its byte-order mark";
    if (startsWith(bytes, "\xFE\xFF"sv))
        return "UTF-16 (big-endian), by its byte-order mark";
    const auto nulAt = [&](std::size_t i) { return bytes[i] == '\0'; };
    // nulAt does not check its index, so four bytes must be there. For a file that starts with
    // "<?", UTF-16 gives 3C 00 3F 00 or 00 3C 00 3F, and UTF-32 gives 3C 00 00 00 or 00 00 00 3C.
    // No two of the patterns can hold at once, so their order is free.
    if (bytes.size() >= 4) {
        if (!nulAt(0) && nulAt(1) && nulAt(2) && nulAt(3))
            return "UTF-32 (little-endian), by its NUL bytes";
        if (nulAt(0) && nulAt(1) && nulAt(2) && !nulAt(3))
            return "UTF-32 (big-endian), by its NUL bytes";
        if (!nulAt(0) && nulAt(1) && !nulAt(2) && nulAt(3))
            return "UTF-16 (little-endian), by its NUL bytes";
        if (nulAt(0) && !nulAt(1) && nulAt(2) && !nulAt(3))
            return "UTF-16 (big-endian), by its NUL bytes";
    }
    return std::string();
}

std::string openName(const OpenElement& element) {
    return angled(element.prefix.empty() ? element.name : element.prefix + ":" + element.name);
}

// Keeps references to the reading and its lines, so it must not outlive them. find and findCause
// dereference reading.failure without a test; parseHint and parseCause make that test first.
class Hints {
  public:
    explicit Hints(const Reading& reading)
        : reading_(reading), bytes_(reading.bytes), lines_(reading.lines) {}

    std::string find() const {
        if (bytes_.empty())
            return "the file is empty";
        // Comes before anything that looks at the failure: in a wide encoding the failure's kind
        // and place only reflect NUL bytes or a mark the reader did not expect.
        const std::string wide = wideEncoding(bytes_);
        if (!wide.empty())
            return "the file is " + wide +
                   "; the reader takes the bytes as they stand: save it as UTF-8";
        const ReadFailure& failure = *reading_.failure;
        if (!failure.at)
            return std::string();
        const std::size_t at = *failure.at;
        // Asked before the kind is used: when the reader left an item too soon, what it failed on
        // is the rest of that item, and the kind would describe text never meant as markup.
        if (const std::string early = earlyEnded(at); !early.empty())
            return early;
        if (!failure.kind)
            return std::string();
        // A mistake further back explains more than the place where the reader gave up, so the
        // switch serves only failures without such a cause.
        if (const std::optional<Cause> cause = findCause())
            return cause->hint;
        switch (*failure.kind) {
            case Vesk::ReadFailure::kTruncated:
                return pastEnd();
            case Vesk::ReadFailure::kBadElementStart:
                return badStart(at);
            case Vesk::ReadFailure::kItemBeforeCloseTag:
            case Vesk::ReadFailure::kCdataInContent:
                return itemBeforeCloseTag(at, *failure.kind == Vesk::ReadFailure::kCdataInContent);
            case Vesk::ReadFailure::kCloseTagMismatch:
                // The last open element is the innermost one. If b is opened inside a and a's
                // close tag comes next, b is the one named.
                if (reading_.open.empty())
                    return std::string();
                return openName(reading_.open.back()) + " from line " +
                       line(reading_.open.back().lt) +
                       " is still open here: close it first, or end its start tag with \"/>\"";
            case Vesk::ReadFailure::kBadEmptyTagEnd:
                return "a \"/\" in a start tag must be followed at once by \">\"";
            case Vesk::ReadFailure::kBadInstructionEnd:
                return "a processing instruction ends at its second \"?\", which must be "
                       "followed by \">\"";
            // Neither limit gets a hint, so the result is empty.
            case Vesk::ReadFailure::kTooDeep:
            case Vesk::ReadFailure::kTooLarge:
                break;
        }
        return std::string();
    }

    // at is the '<' of the start tag left unended, or the first byte of the attribute name whose
    // value has the open quote.
    struct Cause {
        std::size_t at;
        std::string hint;
    };

    // The mistake the failure comes from, where it lies before the failure: a
    // start tag that a close tag follows before its ">" (the reader takes the
    // close tag's "/" for an empty tag's), or a quote left open to the end.
    std::optional<Cause> findCause() const {
        const ReadFailure& failure = *reading_.failure;
        if (!failure.kind || !failure.at)
            return std::nullopt;
        const std::size_t at = *failure.at;
        const std::string within =
            reading_.open.empty() ? std::string() : ", and " + inside() + " stays open";
        // The failure stands just after the '/' of a close tag. If that tag's '<' is at 6 and its
        // '/' at 7, at is 8, and typedTag(6) looks for the start tag before it. Testing at >= 2
        // first keeps both subtractions from wrapping.
        if (*failure.kind == Vesk::ReadFailure::kBadEmptyTagEnd && at >= 2 &&
            bytes_[at - 1] == '/' && bytes_[at - 2] == '<') {
            const std::optional<std::size_t> lt = typedTag(at - 2);
            if (!lt)
                return std::nullopt;
            return Cause{*lt, "the start tag " + angled(tagNameAt(bytes_, *lt)) + " at " +
                                  place(*lt) + " has no \">\" before the close tag at " +
                                  place(at - 2) + ": end it with \"/>\" or \">\"" + within};
        }
        if (*failure.kind == Vesk::ReadFailure::kTruncated) {
            const std::optional<std::size_t> lt = pendingLt();
            // Only a start tag can have an attribute's quote left open; comments, instructions and
            // close tags are left to pastEnd.
            if (!lt || *lt + 1 >= bytes_.size() ||
                !Vesk::Bytes::kNameStart.contains(bytes_[*lt + 1]))
                return std::nullopt;
            const std::optional<std::size_t> quote = openQuote(*lt);
            if (!quote)
                return std::nullopt;
            // Steps back from the quote over '=' and white space to the end of the attribute name,
            // then to the white space before the name. In a tag at 0 that reads a b = "x, the
            // quote is at 7, name stops at 4 and nameBegin at 3, which cuts out b. The bound *lt
            // keeps both loops inside the tag.
            std::size_t name = *quote;
            while (name > *lt &&
                   (bytes_[name - 1] == '=' || Vesk::Bytes::kSpace.contains(bytes_[name - 1])))
                --name;
            std::size_t nameBegin = name;
            while (nameBegin > *lt && !Vesk::Bytes::kSpace.contains(bytes_[nameBegin - 1]))
                --nameBegin;
            return Cause{nameBegin,
                         "the value of " + quoted(bytes_.substr(nameBegin, name - nameBegin)) +
                             " in " + angled(tagNameAt(bytes_, *lt)) + " at " + place(nameBegin) +
                             " has no closing quote: it runs to the end of the file" + within};
        }
        return std::nullopt;
    }

    // The '<' of the start tag being read before the '<' at closeLt: the last
    // one before it that starts a name, after what was read last.
    std::optional<std::size_t> typedTag(std::size_t closeLt) const {
        // Without this test closeLt - 1 would wrap round and rfind would search the whole file.
        if (closeLt == 0)
            return std::nullopt;
        const std::size_t lt = bytes_.rfind('<', closeLt - 1);
        // A '<' at or before last.at belongs to something already read, so it cannot be the tag in
        // progress.
        if (lt == std::string_view::npos || lt <= reading_.last.at || lt + 1 >= bytes_.size() ||
            !Vesk::Bytes::kNameStart.contains(bytes_[lt + 1]))
            return std::nullopt;
        return lt;
    }

    // The quote of the start tag at lt that no closing quote follows.
    std::optional<std::size_t> openQuote(std::size_t lt) const {
        std::optional<std::size_t> open;
        char quote = 0;
        // Inside a quote only the same quote character counts, so a '>' or an apostrophe in a
        // double-quoted value is plain text. A '>' outside quotes ends the tag, and then no quote
        // is open.
        for (std::size_t i = lt + 1; i < bytes_.size(); ++i) {
            const char c = bytes_[i];
            if (quote) {
                if (c == quote)
                    quote = 0, open.reset();
            } else if (c == '"' || c == '\'') {
                quote = c;
                open = i;
            } else if (c == '>') {
                return std::nullopt;
            }
        }
        return open;
    }

  private:
    std::string line(std::size_t offset) const { return std::to_string(lines_.at(offset).line); }
    std::string place(std::size_t offset) const { return lines_.text(offset); }

    // Names the innermost open element. It is empty when none is open, and callers then leave out
    // their ", in ..." part.
    std::string inside() const {
        if (reading_.open.empty())
            return std::string();
        const OpenElement& open = reading_.open.back();
        return openName(open) + " opened on line " + line(open.lt);
    }

    // A failure where the reader read on after an item that it ended at a '>'
    // inside it: the item is the cause.
    std::string earlyEnded(std::size_t at) const {
        for (const SkippedItem& item : reading_.items) {
            // An item is blamed only for a failure between its first '>' and its own end. With gt
            // at 7 and the own end at 13, a failure at 9 counts and one at 14 does not. An item
            // without an end of its own is blamed for any failure after gt.
            if (!endsEarly(bytes_, item) || at <= item.gt)
                continue;
            const std::optional<std::size_t> end = ownEnd(bytes_, item);
            if (end && at > *end)
                continue;
            return std::string("the ") + itemKindName(itemKind(bytes_, item)) + " at " +
                   place(item.lt) + " ends at its first \">\" (" + place(item.gt) +
                   "), and the reader read on from there";
        }
        return std::string();
    }

    // The '<' the reader went to after its last note, where that is known;
    // after an open element without text it is the first '<' after the
    // document's last '>', if only white space stands between them.
    std::optional<std::size_t> pendingLt() const {
        if (reading_.last.nextLt)
            return reading_.last.nextLt;
        if (reading_.last.kind != LastStep::kOpenElement)
            return std::nullopt;
        const std::size_t gt = bytes_.rfind('>');
        // If the last '>' lies before the open element, it says nothing about what follows that
        // element, so no place is guessed.
        if (gt == std::string_view::npos || gt < reading_.last.at)
            return std::nullopt;
        std::size_t lt = gt + 1;
        while (lt < bytes_.size() && Vesk::Bytes::kSpace.contains(bytes_[lt]))
            ++lt;
        if (lt >= bytes_.size() || bytes_[lt] != '<')
            return std::nullopt;
        return lt;
    }

    // What the file holds instead of an element: "only the XML declaration and
    // a comment", "only 2 comments", or "no element".
    std::string skippedOnly() const {
        std::vector<std::pair<std::string, std::size_t>> kinds;  // in order of appearance
        for (const SkippedItem& item : reading_.items) {
            const ItemKind kind = itemKind(bytes_, item);
            // The white space after "<?xml" tells the declaration from an instruction such as
            // xml-stylesheet, whose name merely begins the same way.
            const bool declaration =
                kind == ItemKind::kInstruction && bytes_.substr(item.lt, 5) == "<?xml" &&
                item.lt + 5 < bytes_.size() && Vesk::Bytes::kSpace.contains(bytes_[item.lt + 5]);
            const std::string name = declaration ? "XML declaration" : itemKindName(kind);
            const auto same = std::find_if(kinds.begin(), kinds.end(),
                                           [&](const auto& k) { return k.first == name; });
            if (same == kinds.end())
                kinds.emplace_back(name, 1);
            else
                ++same->second;
        }
        if (kinds.empty())
            return "no element";
        std::string text = "only ";
        for (std::size_t i = 0; i < kinds.size(); ++i) {
            // Three kinds are joined as "A, B and C": a comma before each but the first and last,
            // "and" before the last.
            if (i > 0)
                text += i + 1 == kinds.size() ? " and " : ", ";
            const auto& [name, count] = kinds[i];
            if (count > 1)
                text += std::to_string(count) + " " + name + "s";
            else if (name == "XML declaration")
                text += "the " + name;
            else
                text +=
                    (std::string("aeiou").find(name[0]) != std::string::npos ? "an " : "a ") + name;
        }
        return text;
    }

    std::string pastEnd() const {
        // The tests run from the most certain to the most general: no '<' at all, then the markup
        // begun at the pending '<', then whatever element is still open.
        if (bytes_.find('<') == std::string_view::npos)
            return "the file holds no element: there is no \"<\" in it";
        const std::optional<std::size_t> lt = pendingLt();
        if (lt && *lt + 1 < bytes_.size()) {
            const char next = bytes_[*lt + 1];
            // If a '>' does follow, the item is not called unclosed, and the more general
            // sentences below apply.
            if (next == '!' && bytes_.find('>', *lt) == std::string_view::npos) {
                // This item is made up only to ask for its kind; its gt is not a real end.
                const std::string kind =
                    itemKindName(itemKind(bytes_, SkippedItem{*lt, *lt, nullptr}));
                return "the " + kind + " at " + place(*lt) + " is not closed: no \">\" follows it";
            }
            if (next == '?')
                return "the processing instruction at " + place(*lt) + " is not closed by \"?>\"";
            if (Vesk::Bytes::kNameStart.contains(next)) {
                const std::string within = inside();
                return "the file ends inside " + angled(tagNameAt(bytes_, *lt)) + " at " +
                       place(*lt) + (within.empty() ? "" : ", in " + within) +
                       " (cut short, or a quote left open?)";
            }
            if (next == '/' && !reading_.open.empty())
                return "the file ends in the close tag of " + inside();
        }
        // Nothing open and no failure inside a tag: no element began.
        if (reading_.open.empty())
            return "there is no root element: the file holds " + skippedOnly();
        return "the file ends inside " + inside() + " (cut short, or its close tag missing?)";
    }

    std::string badStart(std::size_t at) const {
        // at is the byte after the '<' and may equal the size, so this test must come before
        // bytes_[at] is read.
        if (at >= bytes_.size()) {
            const std::string within = inside();
            return "the file ends right after a \"<\"" + (within.empty() ? "" : ", in " + within);
        }
        const char c = bytes_[at];
        if (c == '/')
            return "a close tag where an element must start";
        if (Vesk::Bytes::kSpace.contains(c))
            return "a \"<\" followed by white space: every \"<\" starts an element, a comment "
                   "or a close tag";
        return "an element name cannot start with " + quoted(std::string_view(&c, 1)) +
               ": it starts with a letter, \"_\", \":\" or a byte of 0x80 or above";
    }

    // A comment, declaration, processing instruction or CDATA section, the
    // last item read, right before the close tag at at.
    std::string itemBeforeCloseTag(std::size_t at, bool cdata) const {
        if (reading_.items.empty())
            return std::string();
        const SkippedItem& item = reading_.items.back();
        // at is one past the '<' of the close tag, and tagNameAt wants the '<' itself.
        const std::string close = "</" + shown(tagNameAt(bytes_, at - 1)) + ">";
        const std::string hint = std::string("the ") + itemKindName(itemKind(bytes_, item)) +
                                 " at " + place(item.lt) + " is followed by " + close +
                                 ": inside an element the reader takes a comment, declaration "
                                 "or processing instruction only before another element";
        // Moving a CDATA section would not help, since its content is not kept, so the advice
        // differs here.
        if (cdata)
            return hint + ", and keeps no CDATA content: put the text in a value attribute";
        return hint + "; move it above an element, or below " + close;
    }

    const Reading& reading_;
    std::string_view bytes_;
    const LineIndex& lines_;
};

}  // namespace

std::string parseHint(const Reading& reading) {
    if (!reading.failure)
        return std::string();
    return Hints(reading).find();
}

// Gives a place only when findCause finds a mistake before the failure; otherwise the result is
// empty and the failure's own offset is all there is. Empty bytes are turned away here, as find
// does for itself.
std::optional<std::size_t> parseCause(const Reading& reading) {
    if (!reading.failure || reading.bytes.empty())
        return std::nullopt;
    const auto cause = Hints(reading).findCause();
    return cause ? std::optional<std::size_t>(cause->at) : std::nullopt;
}

}  // namespace Sonalith::Tool
