// The workbench's promise, measured on generated tuning files with the
// mistakes hand editing and editors make: where lint gives no warning or
// error, what the engineer meant is what a host receives, through the
// exports; where it warns, a host receives something else. Fixed seeds, so a
// failure names a file that can be made again.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <random>
#include <set>
#include <string>

#include "TestFiles.h"
#include "lint/Lint.h"
#include "promise/IntentModel.h"
#include "promise/PromiseCheck.h"
#include "promise/TuningGenerator.h"

namespace {

using namespace testing_promise;

// SONALITH_PROMISE_FILES sets how many files a run makes (measuring takes
// more than the suite needs).
std::size_t fileCount(std::size_t fallback) {
    const char* set = std::getenv("SONALITH_PROMISE_FILES");
    return set ? static_cast<std::size_t>(std::strtoul(set, nullptr, 10)) : fallback;
}

struct Tally {
    std::size_t files = 0, differences = 0, missed = 0, far = 0, unfounded = 0, silent = 0;
    std::map<std::string, std::size_t> missedBy, farBy, unfoundedBy, silentBy;
    std::string firstFailure;
    int shown = 0;

    // False, with a failure, where the generator's meant file is no XML.
    bool check(const GeneratedFile& file, const std::string& path) {
        try {
            add(file, checkPromise(file, path));
            return true;
        } catch (const std::exception& e) {
            std::string kinds;
            for (const MistakeMade& m : file.mistakes)
                kinds += std::string(mistakeName(m.kind)) + "; ";
            ADD_FAILURE() << kinds << e.what() << "\n" << file.meant;
            return false;
        }
    }

    void add(const GeneratedFile& file, const PromiseOutcome& o) {
        ++files;
        differences += !o.difference.empty();
        // Each kind the file holds, once.
        const auto byKind = [&](std::map<std::string, std::size_t>& counts) {
            std::set<std::string> kinds;
            for (const MistakeMade& m : file.mistakes)
                kinds.insert(mistakeName(m.kind));
            for (const std::string& kind : kinds)
                ++counts[kind];
        };
        const auto failed = [&](const std::string& why) {
            const char* show = std::getenv("SONALITH_PROMISE_SHOW");
            if (show && (why + o.findings).find(show) != std::string::npos && shown++ < 3)
                std::cout << "=== " << why << "\n"
                          << file.bytes << "\n--- difference: " << o.difference
                          << "\n--- findings:\n"
                          << o.findings;
            if (firstFailure.empty())
                firstFailure = why + "\n--- file:\n" + file.bytes + "\n--- meant:\n" + file.meant +
                               "\n--- difference: " + o.difference + "\n--- findings:\n" +
                               o.findings;
        };
        if (o.missed()) {
            ++missed;
            byKind(missedBy);
            failed("missed");
        }
        if (o.far()) {
            ++far;
            byKind(farBy);
            failed("warned far from every mistake");
        }
        if (!o.unfounded.empty()) {
            ++unfounded;
            for (const std::string& code : o.unfounded)
                ++unfoundedBy[code];
            failed("a warning where the host gets what was meant");
        }
        if (o.rejectedSilently) {
            ++silent;
            byKind(silentBy);
            failed("a file XML tools reject, and no finding with every code selected");
        }
    }

    std::string report() const {
        std::string text = "files " + std::to_string(files) + ", differences " +
                           std::to_string(differences) + ", missed " + std::to_string(missed) +
                           ", warned far " + std::to_string(far) + ", unfounded warnings " +
                           std::to_string(unfounded) + ", rejected silently " +
                           std::to_string(silent) + "\n";
        const auto list = [&](const char* what, const std::map<std::string, std::size_t>& counts) {
            for (const auto& [kind, n] : counts)
                text += std::string("  ") + what + " " + kind + ": " + std::to_string(n) + "\n";
        };
        list("missed", missedBy);
        list("far", farBy);
        list("unfounded", unfoundedBy);
        list("silent", silentBy);
        return text;
    }
};

void expectKept(const Tally& tally) {
    std::cout << tally.report();
    EXPECT_EQ(tally.missed, 0u) << tally.firstFailure;
    EXPECT_EQ(tally.far, 0u) << tally.firstFailure;
    EXPECT_EQ(tally.unfounded, 0u) << tally.firstFailure;
    EXPECT_EQ(tally.silent, 0u) << tally.firstFailure;
}

Choice engine(std::mt19937& random) {
    return [&random](std::uint32_t n) { return static_cast<std::uint32_t>(random() % n); };
}

// One to three mistakes a file, a fixed seed.
TEST(Promise, GeneratedFilesWithMistakes) {
    testing_files::ScratchDir dir;
    const std::string path = dir.file("tuning.xml");
    std::mt19937 random(20270103);
    const Choice choose = engine(random);
    Tally tally;
    const std::size_t files = fileCount(3000);
    for (std::size_t i = 0; i < files; ++i) {
        const GeneratedFile file = generateFile(choose, 1 + static_cast<int>(random() % 3));
        if (!tally.check(file, path))
            return;
    }
    EXPECT_GT(tally.differences, files / 4);
    expectKept(tally);
}

// Each kind alone, so that one kind cannot hide behind another.
TEST(Promise, EachMistakeAlone) {
    testing_files::ScratchDir dir;
    const std::string path = dir.file("tuning.xml");
    std::mt19937 random(20270104);
    const Choice choose = engine(random);
    Tally tally;
    const std::size_t each = fileCount(3000) / 60 + 1;
    for (int kind = 0; kind < static_cast<int>(Mistake::kCount); ++kind) {
        std::size_t made = 0;
        for (std::size_t i = 0; i < each; ++i) {
            const GeneratedFile file = generateFile(choose, static_cast<Mistake>(kind));
            made += !file.mistakes.empty();
            if (!tally.check(file, path))
                return;
        }
        EXPECT_GT(made, 0u) << mistakeName(static_cast<Mistake>(kind));
    }
    expectKept(tally);
}

// Without mistakes: lint finds nothing at all, not even with the opt-in codes,
// and the host gets what was meant.
TEST(Promise, CleanFilesAreCleanAndMeant) {
    testing_files::ScratchDir dir;
    const std::string path = dir.file("tuning.xml");
    std::mt19937 random(20270105);
    const Choice choose = engine(random);
    for (int i = 0; i < 200; ++i) {
        const GeneratedFile file = generateFile(choose, 0);
        ASSERT_EQ(file.bytes, file.meant);
        const PromiseOutcome outcome = checkPromise(file, path);
        EXPECT_EQ(outcome.difference, "") << file.bytes;
        EXPECT_EQ(outcome.findings, "") << file.bytes;
        const auto all = Sonalith::Tool::lintBytes(
            file.bytes, [] { return false; },
            [](const Sonalith::Tool::LintCodeInfo&) { return true; });
        EXPECT_TRUE(all && all->empty()) << file.bytes;
    }
}

}  // namespace
