// The yardsticks, run on the same bytes as the library: pugixml with default
// options, tinyxml2 and RapidXML as peers, and what no parser can beat.
#include <benchmark/benchmark.h>
#include <tinyxml2.h>
#include <pugixml.hpp>
#include <rapidxml/rapidxml.hpp>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Benchmarks.h"

namespace SonalithBench {

namespace {

using Clock = std::chrono::steady_clock;

// Called after the timing loop, when iterations() is the full count. The first figure becomes a
// rate over the whole run; the second stays the size of one document, so that a rate can be worked
// out from the least time.
void countBytes(benchmark::State& state, const BenchDocument& document) {
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(document.bytes.size()));
    state.counters["bytes"] = static_cast<double>(document.bytes.size());  // see RatioReporter
}

void pugiLoadFile(benchmark::State& state, const BenchDocument& document) {
    for (auto _ : state) {
        // Declared inside the loop, so that the destructor runs within each timed iteration.
        pugi::xml_document tree;
        const pugi::xml_parse_result result = tree.load_file(document.path.c_str());
        // A run marked with an error is left out of the ratio tables.
        if (!result)
            state.SkipWithError(result.description());
        benchmark::DoNotOptimize(tree.first_child().internal_object());
    }
    countBytes(state, document);
}

void pugiLoadBufferAndDestroy(benchmark::State& state, const BenchDocument& document) {
    for (auto _ : state) {
        pugi::xml_document tree;
        // load_buffer parses a private copy, so the shared bytes stay intact for the next pass and
        // for the other libraries.
        tree.load_buffer(document.bytes.data(), document.bytes.size());
        benchmark::DoNotOptimize(tree.first_child().internal_object());
    }
    countBytes(state, document);
}

// Parsing alone and destruction alone, each timed without the other.
void pugiLoadBuffer(benchmark::State& state, const BenchDocument& document, bool timeParse) {
    for (auto _ : state) {
        // Held by pointer so that reset() can run the destructor between two clock readings. If
        // parsing ends at 8 ms and destruction at 10 ms, timeParse selects 8 ms and its opposite 2
        // ms.
        auto tree = std::make_unique<pugi::xml_document>();
        const auto start = Clock::now();
        tree->load_buffer(document.bytes.data(), document.bytes.size());
        benchmark::DoNotOptimize(tree->first_child().internal_object());
        const auto parsed = Clock::now();
        tree.reset();
        const auto destroyed = Clock::now();
        // This time counts only if the benchmark is registered with UseManualTime(), as both users
        // of this function are.
        state.SetIterationTime(
            std::chrono::duration<double>(timeParse ? parsed - start : destroyed - parsed).count());
    }
    countBytes(state, document);
}

void tinyxml2Parse(benchmark::State& state, const BenchDocument& document) {
    for (auto _ : state) {
        tinyxml2::XMLDocument tree;
        if (tree.Parse(document.bytes.data(), document.bytes.size()) != tinyxml2::XML_SUCCESS)
            state.SkipWithError("tinyxml2 failed");
        benchmark::DoNotOptimize(tree.RootElement());
    }
    countBytes(state, document);
}

// RapidXML parses in place, so each pass first copies the bytes into a buffer of its own.
void rapidxmlParse(benchmark::State& state, const BenchDocument& document) {
    // One byte more than the document, for the terminating zero that RapidXML needs. The buffer is
    // allocated once outside the loop, so a pass pays for the copy but not for the allocation.
    std::vector<char> buffer(document.bytes.size() + 1);
    for (auto _ : state) {
        // The copy has to be made anew in each pass, since the parse before it wrote terminators
        // into the text.
        std::memcpy(buffer.data(), document.bytes.data(), document.bytes.size());
        buffer.back() = '\0';
        rapidxml::xml_document<> tree;
        tree.parse<0>(buffer.data());
        benchmark::DoNotOptimize(tree.first_node());
    }
    countBytes(state, document);
}

// Every '<' of the document found with memchr: a floor for any scanner.
void memchrScan(benchmark::State& state, const BenchDocument& document) {
    for (auto _ : state) {
        const char* p = document.bytes.data();
        const char* const end = p + document.bytes.size();
        std::size_t found = 0;
        // The search resumes one byte after each hit. In "<a><b>" it hits at offsets 0 and 3, then
        // finds nothing in the last two bytes and ends with 2. If the last byte is a hit, the
        // remaining length is zero and memchr returns null.
        while (const void* hit = std::memchr(p, '<', static_cast<std::size_t>(end - p))) {
            ++found;
            p = static_cast<const char*>(hit) + 1;
        }
        benchmark::DoNotOptimize(found);
    }
    countBytes(state, document);
}

// The file read into a std::string: a floor for anything that opens the file.
void readFile(benchmark::State& state, const BenchDocument& document) {
    for (auto _ : state) {
        std::string content;
        if (std::FILE* file = std::fopen(document.path.c_str(), "rb")) {
            // Sized to the known length first, then cut to what fread delivered. The string is new
            // in each pass, so its allocation and zero fill are part of the time.
            content.resize(document.bytes.size());
            content.resize(std::fread(&content[0], 1, content.size(), file));
            std::fclose(file);
        }
        benchmark::DoNotOptimize(content.data());
    }
    countBytes(state, document);
}

}  // namespace

// Only registers: the lambdas hold the store by reference, so it must outlive the benchmark run. A
// document is made when a benchmark that uses it first runs, and as it is fetched before the
// benchmark's loop starts, making it is not timed. The names must match those that
// RatioReporter::Finalize puts together.
void registerPeerBenchmarks(DocumentStore& store) {
    for (const DocumentKind& kind : kDocuments) {
        auto document = [&store, kind]() -> const BenchDocument& {
            return store.tuning(kind.label, kind.bytes);
        };
        const std::string& label = kind.label;
        registerBenchmark(("pugixml/load_file+destroy/" + label).c_str(), [document](
                                                                              benchmark::State& s) {
            pugiLoadFile(s, document());
        })->UseRealTime();
        registerBenchmark(
            ("pugixml/load_buffer+destroy/" + label).c_str(),
            [document](benchmark::State& s) { pugiLoadBufferAndDestroy(s, document()); })
            ->UseRealTime();
        registerBenchmark(("pugixml/load_buffer/" + label).c_str(), [document](
                                                                        benchmark::State& s) {
            pugiLoadBuffer(s, document(), true);
        })->UseManualTime();
        // The fixed counts are 2000 for 50KB and 20 for 5MB; for 50MB the division gives 2, which
        // is raised to 5.
        registerBenchmark(("pugixml/destroy/" + label).c_str(),
                          [document](benchmark::State& s) { pugiLoadBuffer(s, document(), false); })
            ->UseManualTime()
            ->Iterations(teardownIterations(kind.bytes));
        registerBenchmark(("tinyxml2/parse+destroy/" + label).c_str(), [document](
                                                                           benchmark::State& s) {
            tinyxml2Parse(s, document());
        })->UseRealTime();
        registerBenchmark(("rapidxml/copy+parse+destroy/" + label).c_str(),
                          [document](benchmark::State& s) { rapidxmlParse(s, document()); })
            ->UseRealTime();
        registerBenchmark("limit/memchr_scan/" + label, [document](benchmark::State& s) {
            memchrScan(s, document());
        })->UseRealTime();
        registerBenchmark("limit/read_file/" + label, [document](benchmark::State& s) {
            readFile(s, document());
        })->UseRealTime();
    }
    // The large profiles need only this one pugixml figure, which the renderer table divides by.
    for (const ProfileSpec& kind : kLargeProfiles) {
        auto document = [&store, kind]() -> const BenchDocument& {
            return store.largeProfile(kind.label, kind.entries);
        };
        registerBenchmark(("pugixml/load_file+destroy/" + kind.label).c_str(),
                          [document](benchmark::State& s) { pugiLoadFile(s, document()); })
            ->UseRealTime();
    }
}

}  // namespace SonalithBench
