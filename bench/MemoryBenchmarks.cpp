// Heap in use while a document is open and at its peak while it is opened, as
// multiples of the file's size, for the library and for pugixml, counted by
// AllocationCounter in the same way for both.
#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <memory>
#include <string>

#include "AllocationCounter.h"
#include "Benchmarks.h"
#include "sonalith.h"

namespace SonalithBench {

namespace {

namespace A = Allocations;

void report(benchmark::State& state, const BenchDocument& document, std::int64_t held,
            std::int64_t peak) {
    const double size = static_cast<double>(document.bytes.size());
    state.counters["held_x"] = static_cast<double>(held) / size;
    state.counters["peak_x"] = static_cast<double>(peak) / size;
}

void sonalithMemory(benchmark::State& state, const BenchDocument& document) {
    std::int64_t held = 0, peak = 0;
    for (auto _ : state) {
        const std::int64_t before = A::live();
        A::start();
        SonalithTuningFile* handle = OpenTuningFile(document.path.c_str());
        held = A::live() - before;
        peak = A::peak() - before;
        A::stop();
        if (!handle)
            state.SkipWithError("OpenTuningFile failed");
        CloseTuningFile(handle);
    }
    report(state, document, held, peak);
}

void pugixmlMemory(benchmark::State& state, const BenchDocument& document) {
    const auto allocate = pugi::get_memory_allocation_function();
    const auto deallocate = pugi::get_memory_deallocation_function();
    pugi::set_memory_management_functions(A::countedAllocate, A::countedFree);
    std::int64_t held = 0, peak = 0;
    for (auto _ : state) {
        auto tree = std::make_unique<pugi::xml_document>();
        const std::int64_t before = A::live();
        A::start();
        const bool loaded = tree->load_file(document.path.c_str());
        held = A::live() - before;
        peak = A::peak() - before;
        A::stop();
        if (!loaded)
            state.SkipWithError("load_file failed");
    }
    pugi::set_memory_management_functions(allocate, deallocate);
    report(state, document, held, peak);
}

}  // namespace

void registerMemoryBenchmarks(DocumentStore& store) {
    for (const DocumentKind& kind : kDocuments) {
        auto document = [&store, kind]() -> const BenchDocument& {
            return store.tuning(kind.label, kind.bytes);
        };
        benchmark::RegisterBenchmark(
            ("memory/sonalith/" + kind.label).c_str(),
            [document](benchmark::State& s) { sonalithMemory(s, document()); })
            ->Iterations(1);
        benchmark::RegisterBenchmark(
            ("memory/pugixml/" + kind.label).c_str(),
            [document](benchmark::State& s) { pugixmlMemory(s, document()); })
            ->Iterations(1);
    }
}

}  // namespace SonalithBench
