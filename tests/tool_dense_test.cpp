// lint, dump and diff on dense generated files, whose tree the reader moves to
// a larger block while it reads: the findings stand where they did, at the
// hazard, the texts are the library's, and a multi-file run keeps every file's
// findings.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "DenseDocuments.h"
#include "InterfaceSupport.h"
#include "ToolRunner.h"

namespace testing_dense {
void PrintTo(const DenseShape& shape, std::ostream* out) {
    *out << shape.name;
}
}  // namespace testing_dense

namespace {

using nlohmann::json;
using testing_dense::DenseDocument;
using testing_dense::denseDocument;
using testing_dense::DenseShape;
using testing_dense::kDenseShapes;
using testing_files::ScratchDir;
using testing_host::Handle;
using testing_host::take;
using testing_tool::runTool;
using testing_tool::ToolRun;

// "LINE:COLUMN" of offset, lines ending at LF.
std::string placeOf(const std::string& bytes, std::size_t offset) {
    std::size_t line = 1, lineStart = 0;
    for (std::size_t i = 0; i < offset; ++i) {
        if (bytes[i] == '\n')
            ++line, lineStart = i + 1;
    }
    return std::to_string(line) + ":" + std::to_string(offset - lineStart + 1);
}

std::string hazardLine(const std::string& path, const DenseDocument& document) {
    return path + ":" + placeOf(document.bytes, document.hazard) +
           ": warning: attribute \"gain\" in <lim> has an unquoted value, -2: it is dropped; "
           "write gain=\"-2\" [unquoted-attribute]\n";
}

class DenseFile : public ::testing::TestWithParam<DenseShape> {};

TEST_P(DenseFile, LintFindsTheHazardWhereItStands) {
    ScratchDir dir;
    const DenseDocument document = denseDocument(GetParam());
    const std::string path = dir.write("dense.xml", document.bytes);
    ASSERT_EQ(runTool(dir, {"check", path}).out, "ok\n");

    ToolRun run = runTool(dir, {"lint", "--quiet", path});
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_EQ(run.out, hazardLine(path, document));
    EXPECT_EQ(run.err, "");

    run = runTool(dir, {"lint", "--json", path});
    EXPECT_EQ(run.status, 1) << run.err;
    const json findings = json::parse(run.out)["findings"];
    ASSERT_EQ(findings.size(), 1u);
    EXPECT_EQ(std::to_string(findings[0]["line"].get<int>()) + ":" +
                  std::to_string(findings[0]["column"].get<int>()),
              placeOf(document.bytes, document.hazard));
    EXPECT_EQ(findings[0]["code"], "unquoted-attribute");
}

TEST_P(DenseFile, DumpGivesTheLibrarysTexts) {
    ScratchDir dir;
    const DenseDocument document = denseDocument(GetParam());
    const std::string path = dir.write("dense.xml", document.bytes);
    const ToolRun run = runTool(dir, {"dump", "--json", path});
    ASSERT_EQ(run.status, 0) << run.err;
    const json dump = json::parse(run.out);
    Handle library(path);
    EXPECT_EQ(dump["settings"], *take(ParseSettings(library.get())));
    ASSERT_EQ(dump["profiles"].size(), GetParam().endpoints);
    for (std::size_t n = 0; n < GetParam().endpoints; ++n) {
        const json& profile = dump["profiles"][n];
        const std::string mode = testing_dense::denseMode(n);
        ASSERT_EQ(profile["operating_mode"], mode);
        const auto text =
            take(ParseTuningData(library.get(), "spk", mode.c_str(), "B", "M", "music"));
        ASSERT_TRUE(text);
        ASSERT_EQ(profile["text"], *text) << mode;
    }
}

TEST_P(DenseFile, DiffFindsTheOneChange) {
    ScratchDir dir;
    const DenseDocument document = denseDocument(GetParam());
    const std::string old = dir.write("old.xml", document.bytes);
    // The last endpoint's <v value="N"/> becomes "changed".
    std::string revised = document.bytes;
    const std::string last = std::to_string(GetParam().endpoints - 1);
    const std::size_t at = revised.rfind("<v value=\"" + last + "\"/>");
    ASSERT_NE(at, std::string::npos);
    revised.replace(at, 12 + last.size(), "<v value=\"changed\"/>");
    const std::string changed = dir.write("new.xml", revised);

    ToolRun run = runTool(dir, {"diff", old, old});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "");
    run = runTool(dir, {"diff", old, changed});
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_EQ(run.out, "~ profile spk/m" + last + "/B/M/music tuning-vlldp v: \"" + last +
                           "\" -> \"changed\"\n");
    run = runTool(dir, {"diff", "--json", old, changed});
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_EQ(json::parse(run.out)["differences"].size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Shapes, DenseFile, ::testing::ValuesIn(kDenseShapes),
                         [](const auto& shape) { return std::string(shape.param.name); });

// Every file of a run keeps its findings, whichever file comes between.
TEST(DenseFiles, SeveralFilesKeepEachOthersFindings) {
    ScratchDir dir;
    std::vector<std::string> arguments{"lint", "--quiet"};
    std::string expected;
    for (const DenseShape& shape : kDenseShapes) {
        const DenseDocument document = denseDocument(shape);
        const std::string path = dir.write(std::string(shape.name) + ".xml", document.bytes);
        arguments.push_back(path);
        expected += hazardLine(path, document);
    }
    const std::string broken = dir.write("broken.xml", "<device_data>\n<a/ >");
    arguments.push_back(broken);
    const ToolRun run = runTool(dir, arguments);
    EXPECT_EQ(run.status, 1) << run.err;  // a file that does not parse is an error finding
    ASSERT_GE(run.out.size(), expected.size());
    EXPECT_EQ(run.out.substr(0, expected.size()), expected);
    EXPECT_NE(run.out.find(broken + ":2:4: error: "), std::string::npos) << run.out;
}

// Sanitizers reserve far more address space than ulimit -v leaves.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define SONALITH_TEST_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || \
    __has_feature(memory_sanitizer)
#define SONALITH_TEST_SANITIZED 1
#endif
#endif

// A file on which memory runs out (about 12 MB, the tool held to 100 MB or
// 130 MB of address space: while reading, or after) gives one error line of
// its own; the files before and after it keep their findings, and the exit
// status is the worst.
TEST(DenseFiles, MemoryRunningOutOnOneFileLosesNoOtherFindings) {
#if defined(_WIN32) || defined(SONALITH_TEST_SANITIZED)
    GTEST_SKIP() << "needs ulimit -v, and no sanitizer";
#else
    ScratchDir dir;
    const DenseDocument before = denseDocument(kDenseShapes[0]);
    const DenseDocument after = denseDocument(kDenseShapes[1]);
    const std::string first = dir.write("first.xml", before.bytes);
    const std::string huge = dir.write("huge.xml", denseDocument({"huge", 31, 4, 17000}).bytes);
    const std::string last = dir.write("last.xml", after.bytes);
    const std::string head = hazardLine(first, before);
    const std::string tail = hazardLine(last, after);
    for (const char* limit : {"ulimit -v 100000;", "ulimit -v 130000;"}) {
        SCOPED_TRACE(limit);
        const ToolRun run = runTool(dir, {"lint", "--quiet", first, huge, last}, limit);
        EXPECT_EQ(run.status, 2) << run.err;
        ASSERT_GT(run.out.size(), head.size() + tail.size()) << run.out;
        EXPECT_EQ(run.out.substr(0, head.size()), head);
        EXPECT_EQ(run.out.substr(run.out.size() - tail.size()), tail);
        const std::string middle =
            run.out.substr(head.size(), run.out.size() - head.size() - tail.size());
        EXPECT_EQ(middle.rfind(huge + ": error: ", 0), 0u) << middle;
        EXPECT_EQ(std::count(middle.begin(), middle.end(), '\n'), 1) << middle;
    }
#endif
}

}  // namespace
