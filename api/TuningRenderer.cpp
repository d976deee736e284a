#include "Renderers.h"
#include "TextSinks.h"

namespace Sonalith {

std::optional<OutputBuffer> renderTuningProfile(const Vesk::XmlElement& root,
                                                const TuningCriteria& criteria,
                                                const ConstantTable& table) {
    const std::optional<ProfileSelection> selected = selectProfile(root, criteria);
    if (!selected)
        return std::nullopt;
    const Vesk::XmlElement& profile = *selected->profile;
    return renderText(
        [&profile, &table](auto& sink) { return renderProfile(profile, table, sink); });
}

}  // namespace Sonalith
