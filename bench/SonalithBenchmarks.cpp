// The library's own figures: what a host pays to open and close a tuning file,
// the reader and the teardown apart, and the two renderers.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "Benchmarks.h"
#include "Parser.h"
#include "XmlElement.h"
#include "sonalith.h"

namespace SonalithBench {

namespace {

using Clock = std::chrono::steady_clock;

// Called once the loop has ended, when the iteration count is complete: SetBytesProcessed takes
// the total of the run, while the counter keeps one pass. 1,000 passes over 3,000 bytes give
// 3,000,000 and 3,000.
void countBytes(benchmark::State& state, std::size_t bytes) {
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes));
    state.counters["bytes"] = static_cast<double>(bytes);  // see RatioReporter
}

void openClose(benchmark::State& state, const BenchDocument& document) {
    for (auto _ : state) {
        SonalithTuningFile* handle = OpenTuningFile(document.path.c_str());
        if (!handle)
            state.SkipWithError("OpenTuningFile failed");
        benchmark::DoNotOptimize(handle);
        CloseTuningFile(handle);
    }
    countBytes(state, document.bytes.size());
}

// The reader from memory alone, or the teardown of its tree alone.
void readTree(benchmark::State& state, const BenchDocument& document, bool timeRead) {
    // Each pass must build a tree and destroy it whichever half is wanted, so the clock is read
    // around both and timeRead picks the one reported. SetIterationTime counts only under
    // UseManualTime, with which both users of this function are registered.
    for (auto _ : state) {
        const auto start = Clock::now();
        Vesk::Parser parser(document.bytes.data(), document.bytes.size());
        Vesk::XmlElement::Ptr root = Vesk::XmlElement::read(parser);
        benchmark::DoNotOptimize(root.get());
        const auto read = Clock::now();
        // Destroyed here and not at the end of the scope, where the cost would fall after the last
        // clock reading.
        root.reset();
        const auto destroyed = Clock::now();
        state.SetIterationTime(
            std::chrono::duration<double>(timeRead ? read - start : destroyed - read).count());
    }
    countBytes(state, document.bytes.size());
}

// A renderer on a handle opened once; bytes processed are the bytes of the text returned.
template <class Render>
void renderText(benchmark::State& state, const BenchDocument& document, Render render) {
    // The first render is not timed. It supplies the length for countBytes and leaves to the loop
    // only calls on a handle that has already answered one. If it gives no text, SkipWithError
    // comes before the loop, which then makes no passes.
    SonalithTuningFile* handle = OpenTuningFile(document.path.c_str());
    std::size_t length = 0;
    if (char* text = handle ? render(handle) : nullptr) {
        length = std::strlen(text);
        FreeBuffer(text);
    } else {
        state.SkipWithError("no text");
    }
    for (auto _ : state) {
        char* text = render(handle);
        benchmark::DoNotOptimize(text);
        FreeBuffer(text);
    }
    CloseTuningFile(handle);
    countBytes(state, length);
}

void parseTuningData(benchmark::State& state, const BenchDocument& document) {
    const ProfileQuery& q = document.typicalProfile;
    renderText(state, document, [&q](SonalithTuningFile* handle) {
        return ParseTuningData(handle, q.endpointType.c_str(), q.operatingMode.c_str(),
                               q.brand.c_str(), q.model.c_str(), q.profileType.c_str());
    });
}

// The criteria of every profile of document, in document order: the narrowest
// a host passes for it.
std::vector<ProfileQuery> everyProfile(const BenchDocument& document) {
    Vesk::Parser parser(document.bytes.data(), document.bytes.size());
    const Vesk::XmlElement::Ptr root = Vesk::XmlElement::read(parser);
    // A missing attribute and an empty one both give an empty criterion. The value is copied into
    // its own string, so the queries outlive the tree, which is destroyed on return.
    const auto valueOf = [](const Vesk::XmlElement& element, const char* name) {
        const Vesk::XmlAttribute* attribute = element.findAttribute(name);
        return attribute ? std::string(attribute->value()) : std::string();
    };
    std::vector<ProfileQuery> queries;
    // Only direct children are searched, so constants and settings are passed over. The endpoint's
    // four criteria are repeated for each of its profiles: three profiles give three queries.
    for (const Vesk::XmlElement& endpoint : root->children()) {
        if (endpoint.name() != "endpoint")
            continue;
        for (const Vesk::XmlElement& profile : endpoint.children()) {
            if (profile.name() == "profile")
                queries.push_back({valueOf(endpoint, "type"), valueOf(endpoint, "operating_mode"),
                                   valueOf(endpoint, "brand"), valueOf(endpoint, "model"),
                                   valueOf(profile, "type")});
        }
    }
    return queries;
}

// Every profile of a document rendered once, in document order, as a host
// that shows them all does: from a new handle, whose first call makes its
// tables (newHandle; the opening is not timed), or from one that has made
// them. Bytes processed are those of all the texts.
void everyProfileText(benchmark::State& state, const BenchDocument& document, bool newHandle) {
    const std::vector<ProfileQuery> queries = everyProfile(document);
    SonalithTuningFile* handle = nullptr;
    std::size_t length = 0;
    // handle is captured by reference, so that a handle reopened in the loop is the one used.
    // length starts again at each call and ends as the bytes of one pass, which countBytes then
    // multiplies.
    const auto renderAll = [&] {
        length = 0;
        for (const ProfileQuery& q : queries) {
            char* text = ParseTuningData(handle, q.endpointType.c_str(), q.operatingMode.c_str(),
                                         q.brand.c_str(), q.model.c_str(), q.profileType.c_str());
            if (!text)
                return false;
            length += std::strlen(text);
            FreeBuffer(text);
        }
        return true;
    };
    handle = OpenTuningFile(document.path.c_str());
    // A handle that is to be reused makes its tables here, before the timing. With newHandle that
    // call is left out, since the loop closes this handle before rendering from it.
    if (!handle || (!newHandle && !renderAll())) {
        state.SkipWithError("no text");
        CloseTuningFile(handle);
        return;
    }
    for (auto _ : state) {
        // One handle is open on entry to each pass: the pass closes it and opens its own with the
        // clock stopped, and the last is closed after the loop.
        if (newHandle) {
            state.PauseTiming();
            CloseTuningFile(handle);
            handle = OpenTuningFile(document.path.c_str());
            state.ResumeTiming();
        }
        if (!handle || !renderAll()) {
            state.SkipWithError("a profile gave no text");
            // The break is needed: a range-for over state goes on after SkipWithError.
            break;
        }
    }
    CloseTuningFile(handle);
    countBytes(state, length);
    state.counters["profiles"] = static_cast<double>(queries.size());
}

}  // namespace

void registerSonalithBenchmarks(DocumentStore& store) {
    for (const DocumentKind& kind : kDocuments) {
        // The store is asked for the document only when a benchmark runs, not at registration.
        // store is held by reference and must outlive the run; the stated return type keeps the
        // lambda from returning a copy.
        auto document = [&store, kind]() -> const BenchDocument& {
            return store.tuning(kind.label, kind.bytes);
        };
        const std::string& label = kind.label;
        registerBenchmark("sonalith/open+close/" + label, [document](benchmark::State& s) {
            openClose(s, document());
        })->UseRealTime();
        registerBenchmark("sonalith/read/" + label, [document](benchmark::State& s) {
            readTree(s, document(), true);
        })->UseManualTime();
        // The iteration count is set by hand: one chosen from the reported time alone would take
        // no account of the read that each pass also does untimed.
        registerBenchmark(("sonalith/teardown/" + label).c_str(),
                          [document](benchmark::State& s) { readTree(s, document(), false); })
            ->UseManualTime()
            ->Iterations(teardownIterations(kind.bytes));
        registerBenchmark(("sonalith/parse_settings/" + label).c_str(), [document](
                                                                            benchmark::State& s) {
            renderText(s, document(), ParseSettings);
        })->UseRealTime();
        registerBenchmark(("sonalith/parse_tuning_data/" + label).c_str(),
                          [document](benchmark::State& s) { parseTuningData(s, document()); })
            ->UseRealTime();
        for (const bool newHandle : {false, true}) {
            const std::string name = newHandle ? "every_profile_new_handle/" : "every_profile/";
            registerBenchmark("sonalith/" + name + label, [document,
                                                           newHandle](benchmark::State& s) {
                everyProfileText(s, document(), newHandle);
            })->UseRealTime();
        }
    }
    for (const ProfileSpec& kind : kLargeProfiles) {
        auto document = [&store, kind]() -> const BenchDocument& {
            return store.largeProfile(kind.label, kind.entries);
        };
        registerBenchmark(("sonalith/parse_tuning_data/" + kind.label).c_str(),
                          [document](benchmark::State& s) { parseTuningData(s, document()); })
            ->UseRealTime();
    }
}

}  // namespace SonalithBench
