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
