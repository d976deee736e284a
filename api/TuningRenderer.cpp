#include "Attributes.h"
#include "Renderers.h"
#include "XmlElement.h"

namespace Sonalith {

namespace {

// The element's attribute equals wanted; false when the element lacks it, so
// such an element is passed over.
template <std::size_t size>
bool attributeIs(const Vesk::XmlElement& element, const char (&name)[size],
                 const std::string& wanted) {
    const Vesk::XmlAttribute* attribute = attributeNamed(element, name);
    return attribute && attribute->value() == wanted;
}

// An empty criterion matches any value, but the attribute must still be there.
template <std::size_t size>
bool attributeMatches(const Vesk::XmlElement& element, const char (&name)[size],
                      const std::string& wanted) {
    const Vesk::XmlAttribute* attribute = attributeNamed(element, name);
    return attribute && (wanted.empty() || attribute->value() == wanted);
}

bool endpointFits(const Vesk::XmlElement& endpoint, const TuningCriteria& criteria) {
    return attributeIs(endpoint, "type", criteria.endpointType) &&
           attributeMatches(endpoint, "operating_mode", criteria.operatingMode) &&
           attributeMatches(endpoint, "brand", criteria.brand) &&
           attributeMatches(endpoint, "model", criteria.model);
}

}  // namespace

std::optional<ProfileSelection> selectProfile(const Vesk::XmlElement& root,
                                              const TuningCriteria& criteria) {
    for (const Vesk::XmlElement& endpoint : root.children()) {
        if (endpoint.name() != "endpoint" || !endpointFits(endpoint, criteria))
            continue;
        for (const Vesk::XmlElement& profile : endpoint.children()) {
            if (profile.name() == "profile" && attributeIs(profile, "type", criteria.profileType))
                return ProfileSelection{&endpoint, &profile};
        }
    }
    return std::nullopt;
}

std::optional<OutputBuffer> renderTuningProfile(const Vesk::XmlElement& root,
                                                const TuningCriteria& criteria,
                                                const ConstantTable& table) {
    const std::optional<ProfileSelection> selected = selectProfile(root, criteria);
    if (!selected)
        return std::nullopt;
    const Vesk::XmlElement* const profile = selected->profile;

    OutputBuffer buffer;
    buffer.appendEntry("frequency", lookupConstant(table, "frequency"));
    // tuning-cp always comes first; a block the profile lacks is left out.
    for (const char* blockName : {"tuning-cp", "tuning-vlldp"}) {
        if (const Vesk::XmlElement* block = profile->findChild(blockName)) {
            renderPresets(*block, buffer, table);
        }
    }
    return buffer;
}

}  // namespace Sonalith
