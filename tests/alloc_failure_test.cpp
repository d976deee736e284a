// Every allocation of every export fails once: for k = 1, 2, ... the k-th
// allocation of the call fails, until a call completes without meeting a
// failure. Each failed call must give its failure result (a null handle or
// text, host buffers untouched), and leave no allocation and no open file
// behind.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <iostream>
#include <optional>
#include <string>

#include "FailingAllocator.h"
#include "InterfaceSupport.h"
#include "SampleTuning.h"

namespace {

using testing_files::ScratchDir;
using testing_host::take;

// Open file descriptors, where the system shows them; -1 elsewhere.
long openFiles() {
#ifdef __linux__
    long n = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        (void)entry;
        ++n;
    }
    return n;
#else
    return -1;
#endif
}

// What one call gave, in a form that compares with the undisturbed call's. A
// call stops the failing allocator (testing_alloc::disarm) as soon as the export
// returns, so that only the export's own allocations fail.
using Result = std::optional<std::string>;

// Runs call with its k-th allocation failing, for k = 1, 2, ... until it
// completes undisturbed; prepare, when given, runs before each call with no
// allocation failing. A call that met a failure must give nullopt; the
// undisturbed one must give expected. Returns the number of failed points.
std::int64_t failEachAllocation(const std::string& what, const std::function<Result()>& call,
                                const Result& expected,
                                const std::function<void()>& prepare = nullptr) {
    if (prepare)
        prepare();
    EXPECT_EQ(call(), expected) << what << ": before any failure";  // also warms up the runtime
    for (std::int64_t k = 1;; ++k) {
        const long filesBefore = openFiles();
        const std::int64_t liveBefore = testing_alloc::liveAllocations();
        if (prepare)
            prepare();
        testing_alloc::failAt(k);
        Result result = call();
        const std::int64_t failures = testing_alloc::disarm();
        if (failures == 0) {
            EXPECT_EQ(result, expected) << what << ": the undisturbed call";
        } else {
            EXPECT_EQ(result, std::nullopt) << what << ": allocation " << k << " failed";
        }
        result.reset();
        EXPECT_EQ(testing_alloc::liveAllocations(), liveBefore)
            << what << ": allocations left behind when allocation " << k << " failed";
        EXPECT_EQ(openFiles(), filesBefore) << what << ": a file left open at allocation " << k;
        if (failures == 0)
            return k - 1;
        if (::testing::Test::HasFailure())
            return k;
    }
}

class AllocationFailure : public ::testing::Test {
  protected:
    void SetUp() override {
        // Enough settings for the text to outgrow its first block and for the
        // tree to take several arena blocks, and one value long enough for a
        // block of its own.
        std::string settings;
        for (int i = 0; i < 150; ++i)
            settings += "<s" + std::to_string(i) + " value=\"" + std::to_string(i * 7) + "\"/>";
        settings += "<long value=\"" + std::string(5000, 'v') + "\"/>";
        path_ = dir_.write("tuning.xml", testing_sample::tuningFile(settings));

        SonalithTuningFile* handle = OpenTuningFile(path_.c_str());
        ASSERT_NE(handle, nullptr);
        settings_ = take(ParseSettings(handle));
        CloseTuningFile(handle);
        ASSERT_TRUE(settings_);
        ASSERT_GT(settings_->size(), 2048u);
    }

    // Every test counts its own points; the total shows in the test's output.
    void count(const std::string& what, std::int64_t points) {
        EXPECT_GE(points, 2) << what << ": the test allocator must see the library's allocations";
        RecordProperty("failed_allocation_points", static_cast<int>(points));
        std::cout << what << ": " << points << " allocation points failed\n";
    }

    ScratchDir dir_;
    std::string path_;
    Result settings_;
};

TEST_F(AllocationFailure, OpenTuningFile) {
    const std::int64_t points = failEachAllocation(
        "OpenTuningFile",
        [&]() -> Result {
            SonalithTuningFile* handle = OpenTuningFile(path_.c_str());
            testing_alloc::disarm();
            if (!handle)
                return std::nullopt;
            // The tree is checked by rendering it undisturbed.
            Result settings = take(ParseSettings(handle));
            CloseTuningFile(handle);
            return settings;
        },
        settings_);
    count("OpenTuningFile", points);
}

TEST_F(AllocationFailure, ParseSettings) {
    SonalithTuningFile* handle = OpenTuningFile(path_.c_str());
    ASSERT_NE(handle, nullptr);
    count("ParseSettings", failEachAllocation(
                               "ParseSettings",
                               [&] {
                                   char* text = ParseSettings(handle);
                                   testing_alloc::disarm();
                                   return take(text);
                               },
                               settings_));
    CloseTuningFile(handle);
}

// A handle makes its tables on its first ParseTuningData: each call here is
// the first on a new handle, so that the sweep fails the tables' allocations
// as well as the text's. A call that failed keeps nothing, and the next call
// on the handle gives the text.
TEST_F(AllocationFailure, ParseTuningData) {
    SonalithTuningFile* handle = nullptr;
    const auto render = [&handle] {
        return ParseTuningData(handle, "speaker", "normal", "Acme", "X1", "music");
    };
    const std::string expected(testing_sample::kMusicTuning);
    count("ParseTuningData", failEachAllocation(
                                 "ParseTuningData",
                                 [&] {
                                     char* text = render();
                                     testing_alloc::disarm();
                                     Result result = take(text);
                                     if (!result) {
                                         EXPECT_EQ(take(render()), expected) << "the next call";
                                     }
                                     CloseTuningFile(handle);
                                     return result;
                                 },
                                 expected,
                                 [&] {
                                     handle = OpenTuningFile(path_.c_str());
                                     ASSERT_NE(handle, nullptr);
                                 }));
}

// The failure paths allocate too (the reader's messages): a bad document must
// give null and leave nothing behind whichever allocation fails on the way.
TEST_F(AllocationFailure, OpenTuningFileOnBadDocuments) {
    const std::string file = testing_sample::tuningFile();
    const std::string bad[] = {
        file.substr(0, file.size() - 20),                     // cut short
        file.substr(0, file.find("</endpoint>")) + "</end>",  // a close tag that does not match
        "<device_data><a/ ></device_data>",                   // a '/' without its '>'
    };
    std::int64_t points = 0;
    for (const std::string& document : bad) {
        const std::string path = dir_.write("bad.xml", document);
        points += failEachAllocation(
            "OpenTuningFile on " + document.substr(document.size() - 12),
            [&]() -> Result {
                SonalithTuningFile* handle = OpenTuningFile(path.c_str());
                testing_alloc::disarm();
                CloseTuningFile(handle);
                return handle ? Result("a handle") : std::nullopt;
            },
            std::nullopt);
    }
    count("OpenTuningFile on bad documents", points);
}

// A host buffer as the call left it: nullopt while it still holds what the host
// put there.
Result hostBuffer(const char (&buffer)[64]) {
    static const char kUntouched[64] = "untouched";
    if (std::memcmp(buffer, kUntouched, sizeof buffer) == 0)
        return std::nullopt;
    return std::string(buffer);
}

TEST_F(AllocationFailure, GetFormatVersion) {
    count("GetFormatVersion", failEachAllocation(
                                  "GetFormatVersion",
                                  [&] {
                                      char version[64] = "untouched";
                                      GetFormatVersion(path_.c_str(), version, sizeof version);
                                      testing_alloc::disarm();
                                      return hostBuffer(version);
                                  },
                                  std::string("2.1")));
}

TEST_F(AllocationFailure, GetBrandAndModel) {
    count("GetBrandAndModel", failEachAllocation(
                                  "GetBrandAndModel",
                                  [&]() -> Result {
                                      char brand[64] = "untouched";
                                      char model[64] = "untouched";
                                      GetBrandAndModel(path_.c_str(), brand, sizeof brand, model,
                                                       sizeof model);
                                      const Result b = hostBuffer(brand);
                                      const Result m = hostBuffer(model);
                                      // Both are written or neither: the values come from one tree.
                                      EXPECT_EQ(b.has_value(), m.has_value());
                                      if (!b || !m)
                                          return std::nullopt;
                                      return *b + "/" + *m;
                                  },
                                  std::string("Acme/X1")));
}

// A file past the 4 GiB limit is refused from its size, before any of it is
// read: a hostile path must not cost the host gigabytes of memory.
TEST(FileSizeLimit, AFileOfFourGibibytesIsRefusedUnread) {
    ScratchDir dir;
    const std::string path = dir.write("huge.xml", "<device_data><xml_version value='1'/>");
    std::error_code sparse;
    std::filesystem::resize_file(path, std::uintmax_t(1) << 32, sparse);
    if (sparse)
        GTEST_SKIP() << "no sparse file of 4 GiB here: " << sparse.message();
    testing_alloc::resetLargest();
    EXPECT_EQ(OpenTuningFile(path.c_str()), nullptr);
    char version[8] = "none";
    GetFormatVersion(path.c_str(), version, sizeof version);
    EXPECT_STREQ(version, "none");
    EXPECT_LT(testing_alloc::largestAllocation(), std::size_t(1) << 20);
}

}  // namespace
