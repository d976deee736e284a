// The options of `sonalith tuning` that select a profile, as words a POSIX
// shell reads back unchanged: what dump prints and an editor's hover shows.
#pragma once

#include <string>

#include "host/TuningQuery.h"
#include "output/Json.h"

namespace Sonalith::Tool {

// A criterion as a shell word: as it is when plain, else in single quotes.
std::string shellWord(const std::string& text);

// "--endpoint-type T --operating-mode M --brand B --model M --profile P".
std::string tuningOptions(const TuningQuery& query);

// {"endpoint_type", "operating_mode", "brand", "model", "profile"}.
Json criteriaJson(const TuningQuery& query, JsonStrings& strings);

}  // namespace Sonalith::Tool
