// sonalith diff OLD NEW: what a host would receive differently.
#include <algorithm>
#include <filesystem>
#include <memory>
#include <system_error>

#include "commands/Commands.h"
#include "commands/FileFailures.h"
#include "output/DiffReport.h"
#include "output/WriteReport.h"

namespace Sonalith::Tool {

namespace {

// One side of the comparison: a tuning file, or an absent one that gives the
// host nothing, as git names an added or deleted file's other side
// (/dev/null, on Windows too) and as --new-file takes a path that does not
// exist.
struct Side {
    std::unique_ptr<TuningSource> source;  // null: absent
    Document document;
    std::string name;
};

bool missing(const std::string& path) {
    if (path == "-")
        return false;
    std::error_code error;
    return !std::filesystem::exists(std::filesystem::u8path(path), error) && !error;
}

Side readSide(const std::string& path, bool newFile) {
    Side side;
    side.name = path;
    if (path == "/dev/null" || (newFile && missing(path)))
        return side;
    side.source = std::make_unique<TuningSource>(path);
    side.name = side.source->name();
    side.document = readOrFail(*side.source, true);
    return side;
}

ComparedFile compared(Side& side) {
    if (!side.source)
        return {nullptr, {}};
    return {side.document.root.get(), side.source->bytes()};
}

}  // namespace

int runDiff(const Invocation& invocation) {
    Side oldSide = readSide(invocation.files.at(0), invocation.newFile);
    Side newSide = readSide(invocation.files.at(1), invocation.newFile);
    const ComparedFile oldFile = compared(oldSide), newFile = compared(newSide);
    DiffReport report{oldSide.name, newSide.name, compareFiles(oldFile.root, newFile.root),
                      invocation.verbose};
    // Lines cost a second reading of each file: only where they are shown.
    const bool linesShown =
        invocation.json || invocation.verbose ||
        std::any_of(report.differences.begin(), report.differences.end(), [](const Difference& d) {
            return d.subject == "constant" || d.subject == "selection";
        });
    if (linesShown)
        locateDifferences(report.differences, oldFile, newFile);
    writeReport(report, invocation.json, diffText, diffJson);
    return report.differences.empty() ? kSuccess : kNoText;
}

}  // namespace Sonalith::Tool
