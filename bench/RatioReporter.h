// The console report, followed by tables of ratios to pugixml measured in the
// same run: the figures the README quotes.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace SonalithBench {

class RatioReporter : public benchmark::ConsoleReporter {
  public:
    RatioReporter() : ConsoleReporter(OO_None) {}
    void ReportRuns(const std::vector<Run>& runs) override;
    void Finalize() override;

  private:
    struct Result {
        double seconds;  // per iteration
        bool median;     // of several repetitions
        std::map<std::string, double> counters;
    };
    const Result* find(const std::string& name) const;

    std::map<std::string, Result> results_;
};

}  // namespace SonalithBench
