#include "TuningDiagnosis.h"

#include <string_view>
#include <vector>

#include "ConstantTable.h"
#include "HostView.h"
#include "ShownText.h"

namespace Sonalith::Tool {

namespace {

using Vesk::XmlElement;

// One endpoint criterion. An empty wanted value matches any value, but never a
// missing attribute: the library passes over an endpoint that lacks it.
struct Criterion {
    const char* attribute;
    const std::string& wanted;
    bool emptyMatchesAny;

    bool matches(const XmlElement& endpoint) const {
        const Vesk::XmlAttribute* value = endpoint.findAttribute(attribute);
        return value && ((emptyMatchesAny && wanted.empty()) || value->value() == wanted);
    }
    std::string describe() const { return std::string(attribute) + " " + quoted(wanted); }
};

}  // namespace

std::string whyNoTuning(const XmlElement& root, const TuningQuery& query) {
    const Criterion criteria[] = {{"type", query.endpointType, false},
                                  {"operating_mode", query.operatingMode, true},
                                  {"brand", query.brand, true},
                                  {"model", query.model, true}};
    std::vector<const XmlElement*> endpoints;
    for (const XmlElement& child : root.children()) {
        if (child.name() == "endpoint")
            endpoints.push_back(&child);
    }
    if (endpoints.empty())
        return "no endpoint in the file";

    std::string selected;  // the criteria passed so far, for the messages
    for (const Criterion& criterion : criteria) {
        std::vector<const XmlElement*> passing;
        for (const XmlElement* endpoint : endpoints) {
            if (criterion.matches(*endpoint))
                passing.push_back(endpoint);
        }
        if (passing.empty()) {
            const std::string subject =
                selected.empty() ? "no endpoint" : "no endpoint with " + selected;
            if (criterion.emptyMatchesAny && criterion.wanted.empty())
                return subject + " has the attribute " + criterion.attribute;
            return subject + " has " + criterion.describe();
        }
        endpoints.swap(passing);
        if (!(criterion.emptyMatchesAny && criterion.wanted.empty()))
            selected += (selected.empty() ? "" : ", ") + criterion.describe();
    }

    const XmlElement* profile = nullptr;
    for (const XmlElement* endpoint : endpoints) {
        for (const XmlElement& child : endpoint->children()) {
            const Vesk::XmlAttribute* type = child.findAttribute("type");
            if (child.name() == "profile" && type && type->value() == query.profileType) {
                profile = &child;
                break;
            }
        }
        if (profile)
            break;
    }
    if (!profile)
        return "no endpoint with " + selected + " has a profile of type " +
               quoted(query.profileType);

    const std::string found = "profile " + quoted(query.profileType) + " found, but ";
    ConstantTable constants;
    buildConstantTable(root, constants);
    if (constants.find("frequency") == constants.end())
        return found +
               "no constant gives \"frequency\" (a child of constant with fs_48000 and "
               "neither target nor gain)";
    const std::string preset = missingPreset(*profile, constants);
    if (!preset.empty())
        return found + preset;
    return std::string();
}

}  // namespace Sonalith::Tool
