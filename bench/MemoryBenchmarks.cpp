// Memory held while a document is open and at its peak while it is opened, as
// multiples of the file's size, for the library and for pugixml: resident
// memory, each figure in a fresh process of its own (ResidentMemory.h).
#include <benchmark/benchmark.h>

#include <string>

#include "Benchmarks.h"
#include "ResidentMemory.h"

namespace SonalithBench {

namespace {

void residentMemory(benchmark::State& state, const BenchDocument& warmup,
                    const BenchDocument& document, const char* library) {
    std::optional<Resident> resident;
    for (auto _ : state)
        resident = measureResident(library, warmup.path, document.path);
    if (!resident) {
        state.SkipWithError("the measuring process failed");
        return;
    }
    const double size = static_cast<double>(document.bytes.size());
    state.counters["held_x"] = static_cast<double>(resident->held) / size;
    state.counters["peak_x"] = static_cast<double>(resident->peak) / size;
    if (resident->queried >= 0)
        state.counters["queried_x"] = static_cast<double>(resident->queried) / size;
}

}  // namespace

void registerMemoryBenchmarks(DocumentStore& store) {
    for (const DocumentKind& kind : kDocuments) {
        auto document = [&store, kind]() -> const BenchDocument& {
            return store.tuning(kind.label, kind.bytes);
        };
        for (const char* library : {"sonalith", "pugixml"}) {
            registerBenchmark("memory/" + std::string(library) + "/" + kind.label,
                              [&store, document, library](benchmark::State& s) {
                                  residentMemory(s, store.tuning("warmup", 1000), document(),
                                                 library);
                              })
                ->Iterations(1);
        }
    }
}

}  // namespace SonalithBench
