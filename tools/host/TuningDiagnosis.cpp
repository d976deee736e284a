#include "host/TuningDiagnosis.h"

#include <string_view>
#include <vector>

#include "ConstantTable.h"
#include "Selection.h"
#include "host/HostView.h"
#include "source/ShownText.h"

namespace Sonalith::Tool {

namespace {

using Vesk::XmlElement;

// A criterion that any value of its attribute meets, though never a missing one.
bool leftOpen(const Criterion& criterion, const TuningQuery& query) {
    return criterion.emptyMatchesAny && (query.*criterion.wanted).empty();
}

std::string describe(const Criterion& criterion, const TuningQuery& query) {
    return std::string(criterion.attribute) + " " + quoted(query.*criterion.wanted);
}

}  // namespace

std::string whyNoTuning(const XmlElement& root, const TuningQuery& query) {
    std::vector<const XmlElement*> endpoints;
    for (const XmlElement& child : root.children()) {
        if (isEndpoint(child))
            endpoints.push_back(&child);
    }
    if (endpoints.empty())
        return "no endpoint in the file";

    // The library's criteria, one at a time, to name the first that no
    // endpoint, or no profile of the endpoints left, meets.
    std::string selected;  // the criteria passed so far, for the messages
    const XmlElement* profile = nullptr;
    for (const Criterion& criterion : kCriteria) {
        if (criterion.of == Criterion::kProfile) {
            for (const XmlElement* endpoint : endpoints) {
                for (const XmlElement& child : endpoint->children()) {
                    if (isProfile(child) && meets(child, criterion, query.*criterion.wanted)) {
                        profile = &child;
                        break;
                    }
                }
                if (profile)
                    break;
            }
            if (!profile)
                return "no endpoint with " + selected + " has a profile of type " +
                       quoted(query.*criterion.wanted);
            continue;
        }
        std::vector<const XmlElement*> passing;
        for (const XmlElement* endpoint : endpoints) {
            if (meets(*endpoint, criterion, query.*criterion.wanted))
                passing.push_back(endpoint);
        }
        if (passing.empty()) {
            const std::string subject =
                selected.empty() ? "no endpoint" : "no endpoint with " + selected;
            if (leftOpen(criterion, query))
                return subject + " has the attribute " + std::string(criterion.attribute);
            return subject + " has " + describe(criterion, query);
        }
        endpoints.swap(passing);
        if (!leftOpen(criterion, query))
            selected += (selected.empty() ? "" : ", ") + describe(criterion, query);
    }

    const std::string found = "profile " + quoted(query.profileType) + " found, but ";
    const ConstantTable constants = constantsOf(root);
    if (!findConstant(constants, "frequency"))
        return found +
               "no constant gives \"frequency\" (a child of constant with fs_48000 and "
               "neither target nor gain)";
    const std::string preset = missingPreset(*profile, constants);
    if (!preset.empty())
        return found + preset;
    return std::string();
}

}  // namespace Sonalith::Tool
