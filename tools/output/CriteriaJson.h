// The criteria of a tuning query as JSON, for the reports that print them
// (dump, diff), keyed by the options of host/TuningOptions.h.
#pragma once

#include "host/TuningOptions.h"
#include "output/Json.h"

namespace Sonalith::Tool {

// {"endpoint_type", "operating_mode", "brand", "model", "profile"}.
Json criteriaJson(const TuningQuery& query, JsonStrings& strings);

}  // namespace Sonalith::Tool
