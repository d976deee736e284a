#include "Suggestion.h"

#include <algorithm>

#include "ShownText.h"

namespace Sonalith::Tool {

std::size_t editDistance(std::string_view a, std::string_view b) {
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j)
        row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] != b[j - 1])});
            diagonal = above;
        }
    }
    return row[b.size()];
}

std::string didYouMean(std::string_view name, const std::vector<std::string_view>& known) {
    std::string_view best;
    std::size_t bestDistance = 3;
    for (std::string_view candidate : known) {
        const std::size_t distance = editDistance(name, candidate);
        if (distance > 0 && distance < bestDistance && 2 * distance < candidate.size()) {
            best = candidate;
            bestDistance = distance;
        }
    }
    if (bestDistance > 2)
        return std::string();
    return "; did you mean " + quoted(best) + "?";
}

}  // namespace Sonalith::Tool
