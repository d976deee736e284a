// Replays every kept fuzz input (tests/regressions) and every seed of the fuzz
// corpus through the harnesses' checks, in the ordinary build: an input that
// once broke the library stays a test after the fault is fixed. Three programs
// replay them: regression_tests through the reader's and the exports' checks
// (ReplayLibrary.cpp), workbench_regression_tests through the workbench's
// (ReplayWorkbench.cpp), which runs the tool over the shared library, and
// lsp_regression_tests through the language server's (ReplayLsp.cpp).
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "FuzzTargets.h"
#include "Replay.h"

namespace {

void replayDirectory(const std::filesystem::path& directory, std::size_t atLeast) {
    std::size_t replayed = 0;
    for (const auto& entry : std::filesystem::directory_iterator(directory)) {
        if (!entry.is_regular_file() || entry.path().extension() == ".md")
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in),
                                std::istreambuf_iterator<char>()};
        // A broken check aborts the program: name the input first.
        std::printf("replaying %s\n", entry.path().string().c_str());
        std::fflush(stdout);
        const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
        SonalithFuzz::exerciseKept(data, bytes.size());
        ++replayed;
    }
    EXPECT_GE(replayed, atLeast) << directory;
}

// An empty folder is a folder lost, or a path gone wrong: it fails.
TEST(Regressions, KeptFuzzInputs) {
    replayDirectory(SONALITH_REGRESSIONS, 1);
}

TEST(Regressions, SeedCorpus) {
    replayDirectory(SONALITH_FUZZ_CORPUS, 10);
}

}  // namespace
