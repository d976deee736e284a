#include "output/UnifiedDiff.h"

#include <algorithm>

namespace Sonalith::Tool {

namespace {

constexpr std::size_t kContext = 3;

struct Lines {
    explicit Lines(std::string_view text) : bytes(text) {
        starts.push_back(0);
        for (std::size_t i = bytes.find('\n'); i != std::string_view::npos;
             i = bytes.find('\n', i + 1)) {
            if (i + 1 < bytes.size())
                starts.push_back(i + 1);
        }
    }
    std::size_t count() const { return bytes.empty() ? 0 : starts.size(); }
    std::size_t of(std::size_t offset) const {
        return static_cast<std::size_t>(std::upper_bound(starts.begin(), starts.end(), offset) -
                                        starts.begin()) -
               1;
    }
    std::size_t begin(std::size_t line) const { return starts[line]; }
    std::size_t end(std::size_t line) const {
        return line + 1 < starts.size() ? starts[line + 1] : bytes.size();
    }
    std::string_view bytes;
    std::vector<std::size_t> starts;
};

// Lines of text, each with its LF; the last without one if text lacks it.
std::vector<std::string_view> split(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t lf = text.find('\n');
        const std::size_t length = lf == std::string_view::npos ? text.size() : lf + 1;
        lines.push_back(text.substr(0, length));
        text.remove_prefix(length);
    }
    return lines;
}

void addLine(std::string& out, char sign, std::string_view line) {
    out += sign;
    out.append(line.data(), line.size());
    if (line.empty() || line.back() != '\n')
        out += "\n\\ No newline at end of file\n";
}

// Old lines [first, last] become the new lines.
struct Change {
    std::size_t first, last;
    std::string replaced;  // the new text of those lines
};

std::string range(std::size_t start, std::size_t count) {
    // A hunk that holds no line of a side names the line before it.
    return std::to_string(count == 0 ? start : start + 1) + "," + std::to_string(count);
}

}  // namespace

std::string applyEdits(std::string_view bytes, const std::vector<LintEdit>& edits) {
    std::string out;
    std::size_t at = 0;
    for (const LintEdit& edit : edits) {
        out.append(bytes.substr(at, edit.offset - at));
        out += edit.text;
        at = edit.offset + edit.length;
    }
    out.append(bytes.substr(std::min(at, bytes.size())));
    return out;
}

namespace {

// A run of the current text: original bytes [begin, end), or new text.
struct Piece {
    bool original;
    std::size_t begin, end;
    std::string text;
    std::size_t size() const { return original ? end - begin : text.size(); }
};

// The first n bytes of a piece, and the rest.
Piece head(const Piece& piece, std::size_t n) {
    return piece.original ? Piece{true, piece.begin, piece.begin + n, {}}
                          : Piece{false, 0, 0, piece.text.substr(0, n)};
}
Piece tail(const Piece& piece, std::size_t n) {
    return piece.original ? Piece{true, piece.begin + n, piece.end, {}}
                          : Piece{false, 0, 0, piece.text.substr(n)};
}

}  // namespace

std::vector<LintEdit> composeEdits(std::size_t originalSize,
                                   const std::vector<std::vector<LintEdit>>& rounds) {
    std::vector<Piece> pieces;
    if (originalSize)
        pieces.push_back({true, 0, originalSize, {}});
    for (const std::vector<LintEdit>& edits : rounds) {
        std::vector<Piece> next;
        std::size_t at = 0;  // where pieces[i] starts in the current text
        std::size_t i = 0;
        for (const LintEdit& edit : edits) {
            // The pieces before the edit, the one it starts in cut.
            for (; i < pieces.size() && at + pieces[i].size() <= edit.offset; ++i) {
                at += pieces[i].size();
                next.push_back(std::move(pieces[i]));
            }
            if (i < pieces.size() && at < edit.offset) {
                next.push_back(head(pieces[i], edit.offset - at));
                pieces[i] = tail(pieces[i], edit.offset - at);
                at = edit.offset;
            }
            // The pieces it replaces, the one it ends in cut.
            const std::size_t end = edit.offset + edit.length;
            for (; i < pieces.size() && at + pieces[i].size() <= end; ++i)
                at += pieces[i].size();
            if (i < pieces.size() && at < end) {
                pieces[i] = tail(pieces[i], end - at);
                at = end;
            }
            if (!edit.text.empty())
                next.push_back({false, 0, 0, edit.text});
        }
        for (; i < pieces.size(); ++i)
            next.push_back(std::move(pieces[i]));
        pieces = std::move(next);
    }
    // Between two runs of original bytes that do not follow each other, or
    // where new text stands, an edit of the original.
    std::vector<LintEdit> composed;
    std::size_t kept = 0;  // the end of the last original run
    std::string added;
    bool changed = false;
    for (const Piece& piece : pieces) {
        if (!piece.original) {
            added += piece.text;
            changed = true;
            continue;
        }
        if (changed || piece.begin != kept)
            composed.push_back({kept, piece.begin - kept, std::move(added)});
        added.clear();
        changed = false;
        kept = piece.end;
    }
    if (changed || kept != originalSize)
        composed.push_back({kept, originalSize - kept, std::move(added)});
    return composed;
}

std::string unifiedDiff(const std::string& name, std::string_view bytes,
                        const std::vector<LintEdit>& edits) {
    if (edits.empty())
        return std::string();
    const Lines lines(bytes);
    // Edits on the same or overlapping lines make one change.
    std::vector<Change> changes;
    std::vector<std::vector<LintEdit>> grouped;
    for (const LintEdit& edit : edits) {
        const std::size_t first = lines.of(edit.offset);
        const std::size_t last = lines.of(edit.offset + (edit.length ? edit.length - 1 : 0));
        if (!changes.empty() && first <= changes.back().last) {
            changes.back().last = std::max(changes.back().last, last);
            grouped.back().push_back(edit);
        } else {
            changes.push_back({first, last, std::string()});
            grouped.push_back({edit});
        }
    }
    for (std::size_t i = 0; i < changes.size(); ++i) {
        const std::size_t begin = lines.begin(changes[i].first);
        std::vector<LintEdit> local = grouped[i];
        for (LintEdit& edit : local)
            edit.offset -= begin;
        changes[i].replaced =
            applyEdits(bytes.substr(begin, lines.end(changes[i].last) - begin), local);
    }
    std::string out = "--- " + name + "\n+++ " + name + "\n";
    const std::size_t total = std::max<std::size_t>(lines.count(), 1);
    long shift = 0;  // new lines less old lines before the hunk
    for (std::size_t c = 0; c < changes.size();) {
        // The changes whose context touches make one hunk.
        std::size_t end = c + 1;
        while (end < changes.size() &&
               changes[end].first <= changes[end - 1].last + 2 * kContext + 1)
            ++end;
        const std::size_t from = changes[c].first > kContext ? changes[c].first - kContext : 0;
        const std::size_t to = std::min(changes[end - 1].last + kContext, total - 1);
        std::string body;
        std::size_t oldCount = 0, newCount = 0;
        std::size_t line = from;
        for (std::size_t k = c; k < end; ++k) {
            for (; line < changes[k].first; ++line, ++oldCount, ++newCount)
                addLine(body, ' ',
                        bytes.substr(lines.begin(line), lines.end(line) - lines.begin(line)));
            for (; line <= changes[k].last; ++line, ++oldCount)
                addLine(body, '-',
                        bytes.substr(lines.begin(line), lines.end(line) - lines.begin(line)));
            for (const std::string_view added : split(changes[k].replaced)) {
                addLine(body, '+', added);
                ++newCount;
            }
        }
        for (; line <= to && line < lines.count(); ++line, ++oldCount, ++newCount)
            addLine(body, ' ',
                    bytes.substr(lines.begin(line), lines.end(line) - lines.begin(line)));
        out += "@@ -" + range(from, oldCount) + " +" +
               range(static_cast<std::size_t>(static_cast<long>(from) + shift), newCount) +
               " @@\n" + body;
        shift += static_cast<long>(newCount) - static_cast<long>(oldCount);
        c = end;
    }
    return out;
}

}  // namespace Sonalith::Tool
