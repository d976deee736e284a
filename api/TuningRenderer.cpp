/*
 * Renders the text of one profile, found either by a search of the tree or through the index. Both
 * paths meet in renderSelected, so the same profile and constant table give the same text
 * whichever way it was found.
 */
#include "Renderers.h"
#include "TextSinks.h"

namespace Sonalith {

namespace {

std::optional<OutputBuffer> renderSelected(const std::optional<ProfileSelection>& selected,
                                           const ConstantTable& table) {
    // Callers get nothing in two cases: no profile fits, or the walk finds a constant missing.
    if (!selected)
        return std::nullopt;
    const Vesk::XmlElement& profile = *selected->profile;
    return renderText(
        [&profile, &table](auto& sink) { return renderProfile(profile, table, sink); });
}

}  // namespace

std::optional<OutputBuffer> renderTuningProfile(const Vesk::XmlElement& root,
                                                const TuningCriteria& criteria,
                                                const ConstantTable& table) {
    return renderSelected(selectProfile(root, criteria), table);
}

std::optional<OutputBuffer> renderTuningProfile(const ProfileIndex& index,
                                                const std::array<std::string_view, 5>& criteria,
                                                const ConstantTable& table) {
    return renderSelected(index.select(criteria), table);
}

}  // namespace Sonalith
