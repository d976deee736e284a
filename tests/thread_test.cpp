// Many threads on one shared handle, while others open, render and close their
// own handles and ask the header queries, and texts are freed on a thread other
// than the one that made them. Every result must equal the single-threaded one;
// the ThreadSanitizer build runs this test to find data races.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "InterfaceSupport.h"
#include "SampleTuning.h"

namespace {

using testing_files::ScratchDir;
using testing_host::Criteria;
using testing_host::Handle;
using testing_host::take;

const Criteria kQueries[] = {
    {"speaker", "normal", "Acme", "X1", "music"},
    {"speaker", "", "", "", "voice"},
    {"headset", "", "Acme", "H2", "music"},
    {"speaker", "normal", "Acme", "X1", "none"},
};

char* render(const Handle& h, std::size_t i) {
    if (i % 5 == 4)
        return ParseSettings(h.get());
    const Criteria& q = kQueries[i % 5];
    return ParseTuningData(h.get(), q.endpointType, q.operatingMode, q.brand, q.model,
                           q.profileType);
}

TEST(Threads, SharedHandleAndPrivateHandlesGiveTheSingleThreadedResults) {
    ScratchDir dir;
    std::string settings;
    for (int i = 0; i < 300; ++i)
        settings += "<s" + std::to_string(i) + " value=\"" + std::to_string(i) + "\"/>";
    const std::string path = dir.write("tuning.xml", testing_sample::tuningFile(settings));

    Handle shared(path);
    ASSERT_TRUE(shared);
    std::vector<std::optional<std::string>> expected;
    for (std::size_t i = 0; i < 5; ++i)
        expected.push_back(take(render(shared, i)));
    ASSERT_EQ(expected[0], testing_sample::kMusicTuning);
    ASSERT_EQ(expected[3], std::nullopt);
    ASSERT_GT(expected[4]->size(), 2048u);

    std::atomic<bool> go{false};
    std::atomic<int> mismatches{0};
    std::mutex handedOver;
    std::vector<char*> toFree;  // texts freed later by the main thread

    const auto reader = [&](std::size_t seed) {
        while (!go)
            std::this_thread::yield();
        for (std::size_t i = seed; i < seed + 1000; ++i) {
            char* text = render(shared, i);
            const std::optional<std::string> got =
                text ? std::optional<std::string>(text) : std::nullopt;
            if (got != expected[i % 5])
                ++mismatches;
            if (text && i % 3 == 0) {
                std::lock_guard<std::mutex> lock(handedOver);
                toFree.push_back(text);
            } else {
                FreeBuffer(text);
            }
        }
    };
    const auto opener = [&](std::size_t seed) {
        while (!go)
            std::this_thread::yield();
        for (std::size_t i = seed; i < seed + 60; ++i) {
            Handle own(path);
            if (!own || take(render(own, i)) != expected[i % 5])
                ++mismatches;
            char version[16] = "";
            char brand[16] = "";
            char model[16] = "";
            GetFormatVersion(path.c_str(), version, sizeof version);
            GetBrandAndModel(path.c_str(), brand, sizeof brand, model, sizeof model);
            if (std::string(version) != "2.1" || std::string(brand) != "Acme" ||
                std::string(model) != "X1")
                ++mismatches;
        }
    };

    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < 6; ++t)
        threads.emplace_back(reader, t);
    for (std::size_t t = 0; t < 4; ++t)
        threads.emplace_back(opener, t);
    go = true;
    for (std::thread& t : threads)
        t.join();
    for (char* text : toFree)
        FreeBuffer(text);
    EXPECT_EQ(mismatches, 0);
    EXPECT_FALSE(toFree.empty());
}

// A handle makes its tables on the first ParseTuningData, and a table for a
// choice of empty criteria on the first query that leaves them empty: threads
// that all begin on a new handle at once race for each, every round anew.
TEST(Threads, ThreadsThatAllBeginOnANewHandleGetTheSingleThreadedResults) {
    ScratchDir dir;
    const std::string path = dir.write("tuning.xml", testing_sample::tuningFile());
    std::vector<std::optional<std::string>> expected;
    {
        Handle alone(path);
        ASSERT_TRUE(alone);
        for (std::size_t i = 0; i < 4; ++i)
            expected.push_back(take(render(alone, i)));
    }
    std::atomic<int> mismatches{0};
    for (int round = 0; round < 20; ++round) {
        Handle shared(path);
        ASSERT_TRUE(shared);
        std::atomic<int> ready{0};
        std::vector<std::thread> threads;
        for (std::size_t t = 0; t < 8; ++t) {
            threads.emplace_back([&, t] {
                ++ready;
                while (ready < 8)
                    std::this_thread::yield();
                for (std::size_t i = t; i < t + 8; ++i) {
                    if (take(render(shared, i % 4)) != expected[i % 4])
                        ++mismatches;
                }
            });
        }
        for (std::thread& t : threads)
            t.join();
    }
    EXPECT_EQ(mismatches, 0);
    EXPECT_EQ(expected[0], testing_sample::kMusicTuning);
}

}  // namespace
