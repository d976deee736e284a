// The findings that need the bytes: what the reader passed over, taken from the
// notes of its own reading, and what the tree keeps as written.
#include <algorithm>
#include <cctype>

#include "ByteClasses.h"
#include "Document.h"
#include "LintChecks.h"
#include "ShownText.h"
#include "SkippedItems.h"

namespace Sonalith::Tool {

namespace {

using Vesk::XmlAttribute;
using Vesk::XmlElement;

std::string_view trimmedEnd(std::string_view text) {
    while (!text.empty() && isSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

// The first character or entity reference in text (&amp;, &#10;, &#x41;, &name;).
std::string_view firstReference(std::string_view text) {
    for (std::size_t amp = text.find('&'); amp != std::string_view::npos;
         amp = text.find('&', amp + 1)) {
        std::size_t i = amp + 1;
        const auto is = [&](auto test) {
            return i < text.size() && test(static_cast<unsigned char>(text[i]));
        };
        std::size_t first;
        if (i < text.size() && text[i] == '#') {
            ++i;
            const bool hex = i < text.size() && text[i] == 'x';
            i += hex;
            first = i;
            while (hex ? is(::isxdigit) : is(::isdigit))
                ++i;
        } else {
            first = i;
            if (i < text.size() && startsName(text[i])) {
                ++i;
                while (is([](unsigned char c) {
                    return std::isalnum(c) || c == '.' || c == '_' || c == ':' || c == '-' ||
                           c >= 0x80;
                }))
                    ++i;
            }
        }
        if (i > first && i < text.size() && text[i] == ';')
            return text.substr(amp, i - amp + 1);
    }
    return std::string_view();
}

std::string meaningOf(std::string_view reference) {
    static const std::pair<const char*, const char*> kPredefined[] = {{"&amp;", "\"&\""},
                                                                      {"&lt;", "\"<\""},
                                                                      {"&gt;", "\">\""},
                                                                      {"&quot;", "'\"'"},
                                                                      {"&apos;", "\"'\""}};
    for (const auto& [name, meaning] : kPredefined) {
        if (reference == name)
            return std::string(", not as ") + meaning;
    }
    if (reference.size() > 1 && reference[1] == '#')
        return ", not as the character it stands for";
    return std::string();
}

class ReadingChecks {
  public:
    ReadingChecks(const Reading& reading, LintFindings& findings)
        : reading_(reading), bytes_(reading.bytes), lines_(reading.bytes), findings_(findings) {
        for (const auto& [element, at] : reading.elementAt)
            elements_.emplace_back(at, element);
        std::sort(elements_.begin(), elements_.end());
        for (const SkippedItem& item : reading.items) {
            if (endsEarly(bytes_, item))
                early_.push_back({item.gt, ownEnd(bytes_, item).value_or(bytes_.size())});
        }
    }

    void run() {
        droppedNames();
        skippedItems();
        passedText();
        afterRoot();
        tree();
    }

  private:
    void add(std::size_t at, LintCode code, std::string message) {
        findings_.add(at, code, std::move(message));
    }
    std::string place(std::size_t at) const { return lines_.text(at); }
    std::string_view span(std::size_t begin, std::size_t end) const {
        return bytes_.substr(begin, end - begin);
    }

    // A name without a quoted value; one written name=value without quotes
    // comes as two, the name and then its value read as a name of its own.
    void droppedNames() {
        const std::vector<DroppedName>& dropped = reading_.dropped;
        for (std::size_t i = 0; i < dropped.size(); ++i) {
            const DroppedName& d = dropped[i];
            const std::string_view name = span(d.name, d.nameEnd);
            const bool equals = span(d.nameEnd, d.next).find('=') != std::string_view::npos;
            std::string_view value;
            if (equals && i + 1 < dropped.size() && dropped[i + 1].name == d.next &&
                dropped[i + 1].element == d.element) {
                value = span(dropped[i + 1].name, dropped[i + 1].nameEnd);
                ++i;
            }
            const std::string in = " in " + angled(d.element->name());
            std::string message;
            if (name.empty()) {
                message =
                    "\"=" + shown(value) + "\" without an attribute name" + in + " is dropped";
            } else if (!value.empty()) {
                message = "attribute " + quoted(name) + in + " has an unquoted value, " +
                          shown(value) + ": it is dropped; write " + shown(name) + "=\"" +
                          shown(value) + "\"";
            } else if (equals) {
                message = "attribute " + quoted(name) + in +
                          " has no quoted value after \"=\": " + "it is dropped";
            } else {
                message = "attribute " + quoted(name) + in + " has no value: it is dropped; " +
                          "write " + shown(name) + "=\"...\"";
            }
            add(d.name, LintCode::kUnquotedAttribute, std::move(message));
        }
    }

    // Elements whose '<' lies in (after, before).
    std::vector<std::pair<std::size_t, const XmlElement*>> elementsBetween(
        std::size_t after, std::size_t before) const {
        const auto first = std::upper_bound(
            elements_.begin(), elements_.end(), after,
            [](std::size_t at, const auto& element) { return at < element.first; });
        auto last = first;
        while (last != elements_.end() && last->first < before)
            ++last;
        return {first, last};
    }

    void skippedItems() {
        for (const SkippedItem& item : reading_.items) {
            const ItemKind kind = itemKind(bytes_, item);
            if (kind == ItemKind::kCdata) {
                const std::optional<std::size_t> end = ownEnd(bytes_, item);
                const std::size_t contentEnd = end ? *end - 2 : item.gt;
                add(item.lt, LintCode::kCdata,
                    "a CDATA section is skipped like a comment: its content " +
                        quoted(span(item.lt + 9, std::max(contentEnd, item.lt + 9))) +
                        " is not kept");
            }
            if (endsEarly(bytes_, item))
                earlyEnd(item, kind);
        }
    }

    void earlyEnd(const SkippedItem& item, ItemKind kind) {
        const std::optional<std::size_t> end = ownEnd(bytes_, item);
        std::string message = std::string("the ") + itemKindName(kind) +
                              " ends at the first \">\" inside it (" + place(item.gt) + ")";
        if (!end) {
            add(item.lt, LintCode::kEarlyEnd,
                message + ", as it has no end of its own; the reader reads on from there");
            return;
        }
        const auto revived = elementsBetween(item.gt, *end);
        if (revived.empty()) {
            add(item.lt, LintCode::kEarlyEnd,
                message + ", not at " + place(*end) + "; the rest is passed over as text");
            return;
        }
        message += ", not at " + place(*end) + ", and the reader reads on: ";
        const std::size_t named = std::min<std::size_t>(revived.size(), 3);
        for (std::size_t i = 0; i < named; ++i) {
            if (i > 0)
                message += i + 1 == named && revived.size() == named ? " and " : ", ";
            message += angled(revived[i].second->name()) + " at " + place(revived[i].first);
        }
        if (revived.size() > named)
            message += " and " + std::to_string(revived.size() - named) + " more";
        message += revived.size() == 1 ? " comes back as an element" : " come back as elements";
        add(item.lt, LintCode::kEarlyEnd, std::move(message));
    }

    // Inside an item the reader ended early: the early-end finding covers it.
    bool inEarlyItem(std::size_t at) const {
        return std::any_of(early_.begin(), early_.end(),
                           [&](const auto& item) { return at > item.first && at <= item.second; });
    }

    void passedText() {
        for (const PassedText& text : reading_.passed) {
            if (inEarlyItem(text.begin))
                continue;
            const std::string after =
                text.afterItem ? "a comment or other skipped item" : "its first child";
            add(text.begin, LintCode::kTextAfterChild,
                "text " + quoted(trimmedEnd(span(text.begin, text.end))) + " in " +
                    angled(text.parent->name()) + " after " + after +
                    " is not kept: an element keeps only the text before its first child");
        }
    }

    // What follows the root's end, past white space and comments.
    void afterRoot() {
        if (!reading_.rest)
            return;
        std::size_t at = *reading_.rest;
        for (;;) {
            while (at < bytes_.size() && isSpace(bytes_[at]))
                ++at;
            const std::string_view rest = bytes_.substr(at);
            std::size_t end = std::string_view::npos;
            if (rest.substr(0, 4) == "<!--")
                end = rest.find("-->", 4);
            else if (rest.substr(0, 2) == "<?")
                end = rest.find("?>", 2);
            if (end == std::string_view::npos)
                break;
            at += end + (rest[1] == '!' ? 3 : 2);
        }
        if (at >= bytes_.size())
            return;
        if (bytes_[at] == '<' && at + 1 < bytes_.size() && startsName(bytes_[at + 1])) {
            add(at, LintCode::kContentAfterRoot,
                "element " + angled(tagNameAt(bytes_, at)) +
                    " after the root's close tag is ignored: the reader stops at the root's end");
            return;
        }
        const std::size_t lineEnd = std::min(bytes_.find_first_of("\r\n", at), bytes_.size());
        add(at, LintCode::kContentAfterRoot,
            "text " + quoted(trimmedEnd(span(at, lineEnd))) +
                " after the root's close tag is ignored: the reader stops at the root's end");
    }

    void tree() {
        std::vector<const XmlElement*> pending{reading_.root.get()};
        while (!pending.empty()) {
            const XmlElement& element = *pending.back();
            pending.pop_back();
            attributesOf(element);
            if (!element.text().empty()) {
                const std::string_view reference = firstReference(element.text());
                if (!reference.empty())
                    add(reading_.textAt.at(&element), LintCode::kEntityReference,
                        quoted(reference) + " in the text of " + angled(element.name()) +
                            " is kept as written" + meaningOf(reference));
            }
            // Children go on the stack last first, so that they come out in order.
            const std::size_t from = pending.size();
            for (const XmlElement& child : element.children())
                pending.push_back(&child);
            std::reverse(pending.begin() + static_cast<std::ptrdiff_t>(from), pending.end());
        }
    }

    void attributesOf(const XmlElement& element) {
        const auto attributes = element.attributes();
        for (std::size_t i = 0; i < attributes.size(); ++i) {
            const XmlAttribute& attribute = attributes[i];
            for (std::size_t j = 0; j < i; ++j) {
                if (attributes[j].name() == attribute.name()) {
                    add(reading_.offset(attribute), LintCode::kDuplicateAttribute,
                        "a second attribute " + quoted(attribute.name()) + " in " +
                            angled(element.name()) + " is never read: the first one, " +
                            quoted(attributes[j].value()) + ", counts");
                    break;
                }
            }
            const std::string_view reference = firstReference(attribute.value());
            if (!reference.empty())
                add(reading_.offset(attribute), LintCode::kEntityReference,
                    quoted(reference) + " in the value of " + quoted(attribute.name()) +
                        " is passed on as written" + meaningOf(reference));
        }
    }

    const Reading& reading_;
    std::string_view bytes_;
    LineIndex lines_;
    LintFindings& findings_;
    std::vector<std::pair<std::size_t, const XmlElement*>> elements_;  // by offset
    std::vector<std::pair<std::size_t, std::size_t>>
        early_;  // after the '>' it ended at, to its own end
};

}  // namespace

void checkReading(const Reading& reading, LintFindings& findings) {
    ReadingChecks(reading, findings).run();
}

}  // namespace Sonalith::Tool
