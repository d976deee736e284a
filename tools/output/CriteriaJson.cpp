#include "output/CriteriaJson.h"

namespace Sonalith::Tool {

Json criteriaJson(const TuningQuery& query, JsonStrings& strings) {
    // The keys are the tuning options' names: --endpoint-type is endpoint_type.
    Json criteria = Json::object();
    for (const TuningOption& option : kTuningOptions) {
        std::string key(option.name + 2);
        for (char& c : key) {
            if (c == '-')
                c = '_';
        }
        criteria[key] = strings(query.*option.field);
    }
    return criteria;
}

}  // namespace Sonalith::Tool
