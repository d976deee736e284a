// The benchmark program: generates its documents, runs every benchmark that
// the command line selects and ends with the ratio tables.
//
// Options of its own, before Google Benchmark's:
//   --heap=default|warm   the C heap as a host finds it (default: glibc's own
//                         thresholds, which map large blocks afresh and give
//                         memory back, so that pages are faulted in again), or
//                         warm: nothing is mapped or given back, so neither
//                         side pays page faults and the figures are parsing work
//   --shape=example|dense the documents of the size tables (TuningDocument.h)
//   --resident=LIBRARY WARMUP PATH  (internal) one figure of ResidentMemory.h
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Benchmarks.h"
#include "RatioReporter.h"
#include "ResidentMemory.h"

namespace {

bool takeOption(std::vector<char*>& arguments, const char* name, std::string& value) {
    const std::size_t length = std::strlen(name);
    for (auto it = arguments.begin() + 1; it != arguments.end(); ++it) {
        if (std::strncmp(*it, name, length) == 0 && (*it)[length] == '=') {
            value = *it + length + 1;
            arguments.erase(it);
            return true;
        }
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<char*> arguments(argv, argv + argc);
    std::string heap = "default", shape = "example", resident;
    takeOption(arguments, "--heap", heap);
    takeOption(arguments, "--shape", shape);
    if (takeOption(arguments, "--resident", resident))
        return arguments.size() == 3
                   ? SonalithBench::reportResident(resident, arguments[1], arguments[2])
                   : 64;
    if ((heap != "default" && heap != "warm") || (shape != "example" && shape != "dense")) {
        std::fprintf(stderr, "usage: %s [--heap=default|warm] [--shape=example|dense] ...\n",
                     argv[0]);
        return 64;
    }
    if (heap == "warm") {
        mallopt(M_MMAP_MAX, 0);
        mallopt(M_TRIM_THRESHOLD, 1 << 30);
    }

    int count = static_cast<int>(arguments.size());
    benchmark::Initialize(&count, arguments.data());
    if (benchmark::ReportUnrecognizedArguments(count, arguments.data()))
        return 1;
    SonalithBench::DocumentStore store(shape == "example" ? SonalithBench::Shape::kExample
                                                          : SonalithBench::Shape::kDense);
    SonalithBench::registerPeerBenchmarks(store);
    SonalithBench::registerSonalithBenchmarks(store);
    SonalithBench::registerMemoryBenchmarks(store);
    SonalithBench::RatioReporter reporter(
        heap == "warm" ? "warm heap" : "glibc's default heap",
        shape == "example" ? "example-shaped documents" : "dense documents");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
