// sonalith lint: each file's findings, one line (or JSON object) per finding,
// then a summary; folders walked, files linted in parallel and reported in a
// stable order.
#include <algorithm>
#include <atomic>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#if defined(__linux__)
#include <sched.h>
#endif

#include "commands/Commands.h"
#include "commands/FileFailures.h"
#include "config/LintSettings.h"
#include "lint/Lint.h"
#include "output/CiFormats.h"
#include "output/Console.h"
#include "output/Findings.h"
#include "output/UnifiedDiff.h"
#include "output/WriteReport.h"
#include "sonalith.h"

namespace Sonalith::Tool {

namespace fs = std::filesystem;

namespace {

// One file to lint: named on the command line, or found in a folder.
struct Target {
    std::optional<std::string> path;  // none: the built-in example
    bool named;
    FileSettings settings;
    // Filled by the worker.
    LintedFile result;
    int status = kSuccess;
    std::vector<LintEdit> edits;  // --fix, --diff: the fixes to make
    std::string before;           // --diff: the bytes they apply to
};

class Unreadable : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The files of a folder: *.xml (or the config's include), not in hidden
// folders nor what the config excludes, in the order of their paths.
void walk(const std::string& folder, const LintSettings& settings,
          std::vector<std::string>& files) {
    std::vector<std::string> found;
    std::error_code error;
    fs::recursive_directory_iterator it(fs::u8path(folder), error), end;
    if (error)
        throw Unreadable(folder + ": " + error.message());
    for (; it != end; it.increment(error)) {
        if (error)
            throw Unreadable(folder + ": " + error.message());
        const fs::path path = it->path();
        std::string shown = path.generic_u8string();
        if (it->is_directory(error)) {
            if (!settings.entersFolder(shown))
                it.disable_recursion_pending();
            continue;
        }
        const std::string name = path.filename().u8string();
        if (!name.empty() && name[0] == '.')
            continue;
        if (it->is_regular_file(error) && settings.takesFile(shown))
            found.push_back(std::move(shown));
    }
    std::sort(found.begin(), found.end());
    files.insert(files.end(), found.begin(), found.end());
}

bool isFolder(const std::string& path) {
    std::error_code error;
    try {
        return path != "-" && fs::is_directory(fs::u8path(path), error);
    } catch (const std::exception&) {  // a name that is not UTF-8
        return false;
    }
}

Finding findingOf(const std::string& file, const LineIndex& lines, const LintFinding& found) {
    Finding finding;
    finding.file = file;
    finding.severity = codeInfo(found.code).severity;
    finding.code = found.code;
    finding.message = found.message;
    if (found.offset) {
        finding.position = lines.at(*found.offset);
        finding.offset = found.offset;
        finding.length = found.length;
        if (found.length)
            finding.end = lines.at(*found.offset + found.length);
    }
    finding.fixes = found.fixes;
    return finding;
}

// The first fix of each finding, but for one that overlaps an earlier.
std::vector<LintEdit> fixesOf(const std::vector<LintFinding>& findings, std::size_t& fixed) {
    std::vector<const LintFix*> fixes;
    for (const LintFinding& finding : findings) {
        if (!finding.fixes.empty())
            fixes.push_back(&finding.fixes.front());
    }
    std::vector<LintEdit> edits;
    const auto overlaps = [&](const LintEdit& edit) {
        return std::any_of(edits.begin(), edits.end(), [&](const LintEdit& taken) {
            return (edit.offset < taken.offset + taken.length &&
                    taken.offset < edit.offset + edit.length) ||
                   edit.offset == taken.offset;
        });
    };
    for (const LintFix* fix : fixes) {
        if (std::any_of(fix->edits.begin(), fix->edits.end(), overlaps))
            continue;
        edits.insert(edits.end(), fix->edits.begin(), fix->edits.end());
        ++fixed;
    }
    std::stable_sort(edits.begin(), edits.end(),
                     [](const LintEdit& a, const LintEdit& b) { return a.offset < b.offset; });
    return edits;
}

// before made after, as one edit of the bytes between what both share at
// their ends.
LintOptions optionsOf(const FileSettings& settings) {
    LintOptions options;
    const CodeSelection selection = settings.selection;
    options.enabled = [selection](LintCode code) { return selection.enabled(code); };
    options.ownElements = settings.ownElements;
    return options;
}

void record(Target& target, const std::string& name, const std::string& bytes,
            const LintOutcome& outcome) {
    const LineIndex lines(bytes);
    LintedFile& result = target.result;
    result.findings.clear();
    result.suppressed.clear();
    for (const LintFinding& found : outcome.findings)
        result.findings.push_back(findingOf(name, lines, found));
    for (const SuppressedFinding& covered : outcome.suppressed) {
        Finding finding = findingOf(name, lines, covered.finding);
        finding.suppression =
            FindingSuppression{lines.at(covered.suppression), covered.wholeFile, covered.reason};
        result.suppressed.push_back(std::move(finding));
    }
    target.status = kSuccess;
    for (const Finding& finding : result.findings) {
        if (static_cast<int>(finding.severity) <= static_cast<int>(target.settings.failOn))
            target.status = kNoText;
    }
    result.failed = target.status == kNoText;
}

// The fixed bytes in a file beside it, then renamed over it: a write that
// fails half-way leaves the file as it was.
void writeFile(const std::string& path, const std::string& bytes) {
    const fs::path target = fs::u8path(path);
    fs::path fresh = target;
    fresh += ".sonalith-fix";
    {
        std::ofstream out(fresh, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out.flush()) {
            std::error_code ignored;
            fs::remove(fresh, ignored);
            throw Unreadable("cannot write the fixes");
        }
    }
    std::error_code error;
    fs::permissions(fresh, fs::status(target, error).permissions(), error);  // as they were
    fs::rename(fresh, target, error);
    if (error) {
        fs::remove(fresh, error);
        throw Unreadable("cannot write the fixes");
    }
}

void lintTarget(Target& target, const LintRequest& request) {
    TuningSource source(target.path);
    LintedFile& result = target.result;
    result.file = source.name();
    try {
        std::string bytes = source.bytes();
        const LintOptions options = optionsOf(target.settings);
        LintOutcome outcome = lintWith(bytes, options);
        if (outcome.opened && !outcome.tuningRoot && (!target.named || request.skipOtherRoots)) {
            result.skipped = true;
            return;
        }
        if (request.fix || request.diff) {
            const std::string original = bytes;
            std::vector<std::vector<LintEdit>> rounds;
            // Fixes may make others possible: a few rounds, each linted anew.
            while (rounds.size() < 4) {
                std::size_t fixed = 0;
                std::vector<LintEdit> edits = fixesOf(outcome.findings, fixed);
                if (edits.empty())
                    break;
                bytes = applyEdits(bytes, edits);
                result.fixed += fixed;
                outcome = lintWith(bytes, options);
                rounds.push_back(std::move(edits));
            }
            // Each round's edits stand in the bytes the round before left.
            target.edits = composeEdits(original.size(), rounds);
            if (!rounds.empty()) {
                target.before = original;
                if (request.fix)
                    writeFile(*target.path, bytes);
            }
        }
        record(target, result.file, bytes, outcome);
    } catch (const UnreadableFile& e) {
        result.unreadable = true;
        result.findings = {fileFinding(result.file, unreadableReason(source, e))};
        target.status = kBadFile;
    } catch (const std::exception& e) {
        // Memory ran out, or the fixes could not be written: this file's
        // finding says so; the other files keep theirs.
        result.unreadable = true;
        result.findings = {fileFinding(result.file, std::string("cannot be linted: ") + e.what())};
        target.status = kBadFile;
    }
}

// The cores this process may run on (taskset and container limits are
// kept), else the machine's.
std::size_t coresToUse() {
#if defined(__linux__)
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0)
        return static_cast<std::size_t>(CPU_COUNT(&set));
#endif
    return std::max(1u, std::thread::hardware_concurrency());
}

std::uintmax_t sizeOf(const Target& target) {
    std::error_code error;
    if (!target.path || *target.path == "-")
        return 0;
    try {
        const std::uintmax_t size = fs::file_size(fs::u8path(*target.path), error);
        return error ? 0 : size;
    } catch (const std::exception&) {  // a name that is not UTF-8
        return 0;
    }
}

// Each target by one of the machine's cores, the largest first so that no
// core is left with a large file at the end; the results stay in order.
void lintAll(std::vector<Target>& targets, const LintRequest& request) {
    const std::size_t cores = coresToUse();
    const std::size_t workers = std::min(cores, targets.size());
    std::vector<std::pair<std::uintmax_t, std::size_t>> order;
    for (std::size_t i = 0; i < targets.size(); ++i)
        order.emplace_back(workers > 1 ? sizeOf(targets[i]) : 0, i);
    std::stable_sort(order.begin(), order.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
        for (std::size_t i; (i = next++) < order.size();)
            lintTarget(targets[order[i].second], request);
    };
    std::vector<std::thread> threads;
    for (std::size_t i = 1; i < workers; ++i)
        threads.emplace_back(work);
    work();
    for (std::thread& thread : threads)
        thread.join();
}

std::string settingsText(const std::string& file, const FileSettings& settings) {
    std::string text = "settings for " + file + ":\n";
    for (const ShownSetting& s : settings.shown)
        text += "  " + s.name + " = " + s.value + "\n    from " + s.origin + "\n";
    return text;
}

void writeDocument(const Json& document) {
    writeResult(document.dump(2) + "\n");
}

}  // namespace

int runLint(const Invocation& invocation) {
    const LintRequest& request = invocation.lint;
    LintSettings settings(request);
    std::vector<Target> targets;
    int status = kSuccess;
    std::vector<LintedFile> unreadable;  // folders that cannot be walked
    if (request.showSettings) {
        // For a folder, what its files take.
        if (invocation.example) {
            writeResult(settingsText("<built-in>", settings.forFile(nullptr)));
            return kSuccess;
        }
        const std::string& path = invocation.files.front();
        const std::string within = isFolder(path) ? path + "/" : path;
        writeResult(settingsText(path, settings.forFile(path == "-" ? nullptr : &within)));
        return kSuccess;
    }
    if (invocation.example) {
        targets.push_back({std::nullopt, true, settings.forFile(nullptr), {}, kSuccess, {}, {}});
    }
    for (const std::string& path : invocation.files) {
        if (!isFolder(path)) {
            const bool stream = path == "-";
            targets.push_back(
                {path, true, settings.forFile(stream ? nullptr : &path), {}, kSuccess, {}, {}});
            continue;
        }
        std::vector<std::string> files;
        try {
            walk(path, settings, files);
        } catch (const Unreadable& e) {
            LintedFile failed;
            failed.file = path;
            failed.unreadable = true;
            failed.findings = {fileFinding(path, e.what())};
            unreadable.push_back(std::move(failed));
            status = kBadFile;
        }
        for (std::string& file : files)
            targets.push_back({file, false, settings.forFile(&file), {}, kSuccess, {}, {}});
    }
    lintAll(targets, request);

    LintReport report;
    report.quiet = request.quiet;
    report.fixing = request.fix;
    report.version = SONALITH_VERSION_STRING;
    report.files = std::move(unreadable);
    std::string diffs;
    for (Target& target : targets) {
        status = std::max(status, target.status);
        if (request.diff && !target.edits.empty())
            diffs += unifiedDiff(target.result.file, target.before, target.edits);
        report.files.push_back(std::move(target.result));
    }
    report.summary = summarize(report.files);
    if (request.diff) {
        writeResult(diffs);
        return status == kBadFile ? kBadFile : diffs.empty() ? kSuccess : kNoText;
    }
    switch (invocation.format) {
        case OutputFormat::kText:
            writeResult(lintText(report));
            break;
        case OutputFormat::kJson:
            writeReport(report, true, lintText, lintJson);
            break;
        case OutputFormat::kSarif:
            writeDocument(sarifJson(report));
            break;
        case OutputFormat::kGitlab:
            writeDocument(gitlabJson(report));
            break;
        case OutputFormat::kGithub:
            writeResult(githubText(report));
            break;
        case OutputFormat::kJunit:
            writeResult(junitText(report));
            break;
    }
    return status;
}

}  // namespace Sonalith::Tool
