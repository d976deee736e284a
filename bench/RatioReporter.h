// The console report, followed by tables of ratios to pugixml measured in the
// same run: the figures the README quotes.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace SonalithBench {

class RatioReporter : public benchmark::ConsoleReporter {
  public:
    // heap and documents name the run's heap regime and document shape in
    // every table's title.
    RatioReporter(std::string heap, std::string documents)
        : ConsoleReporter(OO_None), heap_(std::move(heap)), documents_(std::move(documents)) {}
    void ReportRuns(const std::vector<Run>& runs) override;
    void Finalize() override;

  private:
    struct Result {
        double seconds;  // per iteration
        bool minimum;    // of several repetitions
        std::map<std::string, double> counters;
    };
    const Result* find(const std::string& name) const;

    std::string heap_;
    std::string documents_;
    std::map<std::string, Result> results_;
};

}  // namespace SonalithBench
