// The options of `sonalith tuning` that select a profile: their names, which
// the command line reads, and the options for a query as words a POSIX shell
// reads back unchanged, which dump prints and an editor's hover shows.
#pragma once

#include <array>
#include <string>

#include "host/TuningQuery.h"

namespace Sonalith::Tool {

struct TuningOption {
    const char* name;
    std::string TuningQuery::*field;
};

// In the order of ParseTuningData's arguments.
inline constexpr std::array<TuningOption, 5> kTuningOptions{
    {{"--endpoint-type", &TuningQuery::endpointType},
     {"--operating-mode", &TuningQuery::operatingMode},
     {"--brand", &TuningQuery::brand},
     {"--model", &TuningQuery::model},
     {"--profile", &TuningQuery::profileType}}};

// A criterion as a shell word: as it is when plain, else in single quotes.
std::string shellWord(const std::string& text);

// "--endpoint-type T --operating-mode M --brand B --model M --profile P".
std::string tuningOptions(const TuningQuery& query);

}  // namespace Sonalith::Tool
