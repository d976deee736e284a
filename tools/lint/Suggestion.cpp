/*
 * Picks the known name that a misspelt one was probably meant to be. suggestedName first asks
 * caseVariantOf for a name that differs only in case, and falls back on the smallest editDistance.
 * The names returned are views into the bytes behind known, so those must outlive the result.
 */
#include "lint/Suggestion.h"

#include <algorithm>

#include "source/ShownText.h"

namespace Sonalith::Tool {

std::size_t editDistance(std::string_view a, std::string_view b) {
    // Two neighbours swapped count as one edit, as the commonest slip of typing.
    std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
    for (std::size_t i = 0; i <= a.size(); ++i)
        d[i][0] = i;
    for (std::size_t j = 0; j <= b.size(); ++j)
        d[0][j] = j;
    // d[i][j] is the cost of turning the first i bytes of a into the first j bytes of b. A swap
    // looks two rows back, so "ab" to "ba" costs 1 instead of 2.
    for (std::size_t i = 1; i <= a.size(); ++i) {
        for (std::size_t j = 1; j <= b.size(); ++j) {
            d[i][j] = std::min(
                {d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + (a[i - 1] != b[j - 1])});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    }
    return d[a.size()][b.size()];
}

std::string_view caseVariantOf(std::string_view name, const std::vector<std::string_view>& known) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    for (std::string_view candidate : known) {
        if (candidate.size() != name.size() || candidate == name)
            continue;
        bool same = true;
        for (std::size_t i = 0; same && i < name.size(); ++i)
            same = lower(name[i]) == lower(candidate[i]);
        if (same)
            return candidate;
    }
    return std::string_view();
}

std::optional<std::string_view> suggestedName(std::string_view name,
                                              const std::vector<std::string_view>& known) {
    const std::string_view variant = caseVariantOf(name, known);
    if (!variant.empty())
        return variant;
    std::string_view best;
    // One more than the largest distance accepted, so a value still at 3 after the loop means
    // nothing was close enough.
    std::size_t bestDistance = 3;
    for (std::string_view candidate : known) {
        const std::size_t distance = editDistance(name, candidate);
        // The strict comparison keeps the earliest of equally close names. A candidate of 4 bytes
        // allows one edit (2 < 4) but not two (4 < 4 fails).
        if (distance > 0 && distance < bestDistance && 2 * distance < candidate.size()) {
            best = candidate;
            bestDistance = distance;
        }
    }
    if (bestDistance > 2)
        return std::nullopt;
    return best;
}

std::string didYouMean(std::optional<std::string_view> suggested) {
    return suggested ? "; did you mean " + quoted(*suggested) + "?" : std::string();
}

}  // namespace Sonalith::Tool
