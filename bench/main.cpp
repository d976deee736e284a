// The benchmark program: generates its documents, runs every benchmark that
// the command line selects and ends with the ratio tables.
#include <benchmark/benchmark.h>

#include "Benchmarks.h"
#include "RatioReporter.h"

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    SonalithBench::DocumentStore store;
    SonalithBench::registerPeerBenchmarks(store);
    SonalithBench::registerSonalithBenchmarks(store);
    SonalithBench::registerMemoryBenchmarks(store);
    SonalithBench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
