/*
 * Builds the JSON object of a query's five criteria in a fixed key order, to which dumpJson adds a
 * profile's text.
 */
#include "output/TuningOptions.h"

namespace Sonalith::Tool {

Json criteriaJson(const TuningQuery& query, JsonStrings& strings) {
    Json criteria;
    criteria["endpoint_type"] = strings(query.endpointType);
    criteria["operating_mode"] = strings(query.operatingMode);
    criteria["brand"] = strings(query.brand);
    criteria["model"] = strings(query.model);
    criteria["profile"] = strings(query.profileType);
    return criteria;
}

}  // namespace Sonalith::Tool
