/*
 * Turns the "sonalith:" comments of a reading into Suppression records, each with the codes it
 * names and the byte range it covers. suppressionsOf builds them and reports malformed ones as
 * findings; covers then decides whether a given finding falls under one. The used flags run
 * parallel to the patterns, and reportUnused reads them, so it belongs after the findings have
 * been matched. misplacedSuppressions stands apart and deals only with a reading that failed.
 */
#include "lint/Suppressions.h"

#include <algorithm>

#include "ByteSet.h"
#include "lint/LintSelection.h"
#include "source/ShownText.h"
#include "source/SkippedItems.h"
#include "source/TagName.h"

namespace Sonalith::Tool {

namespace {

constexpr std::string_view kPrefix = "sonalith:";

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && Vesk::Bytes::kSpace.contains(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && Vesk::Bytes::kSpace.contains(text.back()))
        text.remove_suffix(1);
    return text;
}

// The words of a list separated by commas and white space.
std::vector<std::string> wordsOf(std::string_view text) {
    std::vector<std::string> words;
    std::string word;
    for (const char c : text) {
        if (c == ',' || Vesk::Bytes::kSpace.contains(c)) {
            // Testing for an empty word keeps runs of separators, such as the comma and space in
            // "a, b", from adding empty entries. The clear() after the move puts word back into a
            // known state.
            if (!word.empty())
                words.push_back(std::move(word));
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.empty())
        words.push_back(std::move(word));
    return words;
}

// The text of a comment between "<!--" and "-->", or between "<!--" and the
// '>' the reader ended it at.
std::string_view commentText(std::string_view bytes, const SkippedItem& item) {
    // The slice starts after "<!--" and includes the '>' at item.gt. For "<!--a-->" at 0, gt is 7,
    // so it is "a-->", and removing three bytes leaves "a". The item must be a comment, or the
    // offset of 4 makes no sense.
    std::string_view text = bytes.substr(item.lt + 4, item.gt + 1 - (item.lt + 4));
    if (text.size() >= 3 && text.substr(text.size() - 3) == "-->")
        text.remove_suffix(3);
    else if (!text.empty())
        text.remove_suffix(1);
    return trimmed(text);
}

bool isSuppressionComment(std::string_view bytes, const SkippedItem& item) {
    // The kind is tested first because commentText relies on the item opening with "<!--".
    return itemKind(bytes, item) == ItemKind::kComment &&
           commentText(bytes, item).substr(0, kPrefix.size()) == kPrefix;
}

// Counts the elements at every depth below this one, without the element itself. suppressionsOf
// uses the count to step over an element's whole subtree in the flat element list.
std::size_t descendants(const Vesk::XmlElement& element) {
    std::size_t count = 0;
    for (const Vesk::XmlElement& child : element.children())
        count += 1 + descendants(child);
    return count;
}

LintFinding unusedFinding(std::size_t at, std::string message) {
    LintFinding finding;
    finding.offset = at;
    finding.code = LintCode::kUnusedSuppression;
    finding.message = std::move(message);
    return finding;
}

// The items the reader skipped, and the comments after the root's end,
// which it passes over unread: a suppression there is read all the same.
std::vector<SkippedItem> withCommentsAfterRoot(const Reading& reading) {
    std::vector<SkippedItem> items = reading.items;
    if (!reading.rest)
        return items;
    const std::string_view bytes = reading.bytes;
    for (std::size_t at = bytes.find("<!--", *reading.rest); at != std::string_view::npos;
         at = bytes.find("<!--", at + 4)) {
        // The search starts past the opening "<!--", so its own dashes cannot be taken for part of
        // the end. A comment that is never closed ends the scan.
        const std::size_t end = bytes.find("-->", at + 4);
        if (end == std::string_view::npos)
            break;
        // end is the first '-' of "-->", so end + 2 is the '>', which is what gt means in the
        // reader's own items.
        items.push_back({at, end + 2, nullptr});
        at = end;
    }
    return items;
}

}  // namespace

bool patternNames(const std::string& pattern, LintCode code) {
    // A pattern that codesNamed does not know names no code, so the answer is false and not an
    // error.
    const auto codes = codesNamed(pattern);
    return codes && std::find(codes->begin(), codes->end(), code) != codes->end();
}

bool Suppression::covers(const LintFinding& finding) const {
    // These findings cannot be silenced, not even by a bare ignore-file: one with no offset has no
    // place to compare, and the three codes listed report a failed parse or a problem with a
    // suppression itself.
    if (!finding.offset || finding.code == LintCode::kParseError ||
        finding.code == LintCode::kUnusedSuppression ||
        finding.code == LintCode::kMisplacedSuppression)
        return false;
    // The range is half open: a finding at end already belongs to the next element.
    if (!wholeFile && (*finding.offset < begin || *finding.offset >= end))
        return false;
    if (patterns.empty())
        return true;
    return std::any_of(patterns.begin(), patterns.end(),
                       [&](const std::string& p) { return patternNames(p, finding.code); });
}

std::vector<Suppression> suppressionsOf(const Reading& reading,
                                        std::vector<LintFinding>& findings) {
    const std::string_view bytes = reading.bytes;
    std::vector<Suppression> suppressions;
    for (const SkippedItem& item : withCommentsAfterRoot(reading)) {
        if (!isSuppressionComment(bytes, item))
            continue;
        std::string_view text = trimmed(commentText(bytes, item).substr(kPrefix.size()));
        // With no separator find_first_of gives npos, and min turns that into the length of the
        // text. In "ignore;why" the directive is "ignore", and the ';' stays in text for the split
        // below.
        const std::size_t directiveEnd = std::min(text.find_first_of(" \t\r\n,;"), text.size());
        const std::string_view directive = text.substr(0, directiveEnd);
        if (directive != "ignore" && directive != "ignore-file") {
            findings.push_back(unusedFinding(
                item.lt, "\"sonalith: " + shown(directive) +
                             "\" is no suppression: write \"sonalith: ignore CODE\" before the "
                             "element, or \"sonalith: ignore-file CODE\""));
            continue;
        }
        text.remove_prefix(directiveEnd);
        Suppression s{item.lt, directive == "ignore-file", {}, {}, 0, 0, {}};
        // Only the first ';' splits, so the reason may hold more of them. From " unknown-element,
        // cdata; why" the reason is "why" and the words are the two codes.
        const std::size_t semicolon = text.find(';');
        if (semicolon != std::string_view::npos) {
            s.reason = std::string(trimmed(text.substr(semicolon + 1)));
            text = text.substr(0, semicolon);
        }
        const std::vector<std::string> words = wordsOf(text);
        // Unknown words are reported one by one while the known ones are kept, so a single typing
        // slip does not disable the rest of the list.
        for (std::string pattern : words) {
            if (codesNamed(pattern)) {
                s.patterns.push_back(std::move(pattern));
                continue;
            }
            findings.push_back(unusedFinding(
                item.lt, "this suppression names " + quoted(pattern) +
                             ", which suppresses nothing: " + unknownPattern(pattern)));
        }
        if (!words.empty() && s.patterns.empty())
            continue;  // it names codes, none of them one: it suppresses nothing
        // An empty pattern list means every code and still gets one flag, so that reportUnused has
        // something to look at.
        s.used.assign(s.patterns.empty() ? 1 : s.patterns.size(), false);
        if (!s.wholeFile) {
            // The next element: the comment's next sibling, since the reader
            // takes a comment inside an element only before another element.
            const auto& elements = reading.elements;
            // Finds the first element whose '<' lies beyond the comment's '>'. The binary search
            // needs elements sorted by lt.
            const auto next = std::upper_bound(
                elements.begin(), elements.end(), item.gt,
                [](std::size_t at, const ElementPlace& place) { return at < place.lt; });
            if (next == elements.end()) {
                findings.push_back(
                    unusedFinding(item.lt,
                                  "no element follows this suppression: it suppresses nothing; "
                                  "use \"sonalith: ignore-file\" for the whole file"));
                continue;
            }
            // Elements stand in document order, a parent before its content, so this is the index
            // just past the subtree. An element at index 3 with two descendants gives 3 + 1 + 2 =
            // 6.
            const std::size_t after =
                static_cast<std::size_t>(next - elements.begin()) + 1 + descendants(*next->element);
            s.begin = next->lt;
            // The range runs to the next element outside the subtree. With none left, a
            // suppression on the first element reaches the end of the file, and one on a later
            // element stops at reading.rest when that is set.
            s.end = after < elements.size()    ? elements[after].lt
                    : next == elements.begin() ? bytes.size()
                                               : reading.rest.value_or(bytes.size());
        }
        suppressions.push_back(std::move(s));
    }
    return suppressions;
}

std::vector<LintFinding> misplacedSuppressions(const Reading& reading) {
    std::vector<LintFinding> findings;
    const std::string_view bytes = reading.bytes;
    // The reader stops at the close tag after the last item it passed.
    if (reading.items.empty() || !reading.failure || !reading.failure->at)
        return findings;
    const SkippedItem& item = reading.items.back();
    if (!isSuppressionComment(bytes, item))
        return findings;
    std::size_t at = item.gt + 1;
    while (at < bytes.size() && Vesk::Bytes::kSpace.contains(bytes[at]))
        ++at;
    // Something other than a close tag here, or a failure before this point, means that the
    // comment did not cause the failure.
    if (bytes.substr(at, 2) != "</" || *reading.failure->at < at)
        return findings;
    LintFinding& finding = findings.emplace_back();
    finding.offset = item.lt;
    finding.code = LintCode::kMisplacedSuppression;
    finding.message = "this suppression stands just before </" + shown(tagNameAt(bytes, at)) +
                      ">, where the reader takes no comment: the host refuses the file; put it "
                      "before the element it concerns, or use \"sonalith: ignore-file\" above "
                      "the root";
    return findings;
}

// pattern is an index into s.patterns and is not read when that list is empty.
std::string unusedMessage(const Suppression& s, std::size_t pattern) {
    const std::string what = s.patterns.empty()
                                 ? std::string("this suppression")
                                 : "\"" + s.patterns[pattern] + "\" in this suppression";
    return what + " suppresses nothing" +
           (s.wholeFile ? std::string(" in the file") : std::string(" in the element after it")) +
           ": remove it";
}

void reportUnused(const std::vector<Suppression>& suppressions,
                  const std::function<bool(LintCode)>& enabled,
                  std::vector<LintFinding>& findings) {
    for (const Suppression& s : suppressions) {
        for (std::size_t i = 0; i < s.used.size(); ++i) {
            if (s.used[i])
                continue;
            // A code that does not run here suppresses nothing, as meant.
            bool runs = s.patterns.empty();
            // A group counts as running if at least one of its codes is enabled. For an empty
            // pattern list runs is already true, and the short circuit keeps patterns[0] from
            // being read.
            for (const LintCodeInfo& row : lintCodes()) {
                if (!runs && patternNames(s.patterns[i], row.code) && enabled(row.code))
                    runs = true;
            }
            if (runs)
                findings.push_back(unusedFinding(s.lt, unusedMessage(s, i)));
        }
    }
}

}  // namespace Sonalith::Tool
