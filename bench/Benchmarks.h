// Registration of the benchmark families. Every name is
// "<library>/<operation>/<document label>", which the ratio table relies on.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "BenchDocuments.h"

namespace SonalithBench {

// The documents the tables are built for; each is made on first use.
struct DocumentKind {
    std::string label;
    std::size_t bytes;
};
inline const DocumentKind kDocuments[] = {
    {"50KB", 50 * 1000}, {"5MB", 5 * 1000 * 1000}, {"50MB", 50 * 1000 * 1000}};
struct ProfileSpec {
    std::string label;
    std::size_t entries;
};
inline const ProfileSpec kLargeProfiles[] = {{"10000_entries", 10000}, {"100000_entries", 100000}};

// A teardown benchmark times only the teardown but builds a tree before each
// one: a fixed count, about 100 MB of documents, keeps its run to seconds.
inline benchmark::IterationCount teardownIterations(std::size_t documentBytes) {
    const std::size_t count = std::size_t(100) * 1000 * 1000 / documentBytes;
    return static_cast<benchmark::IterationCount>(count < 5 ? 5 : count);
}

// benchmark::RegisterBenchmark, with the minimum of the repetitions among the
// aggregates (the figure the ratio tables take).
template <class Function>
benchmark::internal::Benchmark* registerBenchmark(const std::string& name, Function function) {
    return benchmark::RegisterBenchmark(name.c_str(), std::move(function))
        ->ComputeStatistics("min", [](const std::vector<double>& values) {
            return *std::min_element(values.begin(), values.end());
        });
}

// The peers and the limits: pugixml, tinyxml2, RapidXML, a memchr scan and a file read.
void registerPeerBenchmarks(DocumentStore& store);
// The library: open and close, the reader and teardown alone, the two renderers.
void registerSonalithBenchmarks(DocumentStore& store);
// Heap held by an open document, and its peak while opening, for the library and pugixml.
void registerMemoryBenchmarks(DocumentStore& store);

}  // namespace SonalithBench
