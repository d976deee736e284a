// sonalith dump: everything a host can receive from the file, each text byte
// for byte as the library returns it.
#include "ConstantTable.h"
#include "RenderWalk.h"
#include "Selection.h"
#include "TextSinks.h"
#include "commands/Commands.h"
#include "commands/FileFailures.h"
#include "commands/HostCalls.h"
#include "host/CallSpace.h"
#include "host/HostView.h"
#include "output/DumpReport.h"
#include "output/WriteReport.h"
#include "source/ShownText.h"

namespace Sonalith::Tool {

namespace {

// The wider calls that select profile too, each by the criteria it leaves
// empty; the library's index answers each.
std::vector<std::vector<std::string_view>> widerCalls(const ProfileIndex& index,
                                                      const TuningQuery& criteria,
                                                      const Vesk::XmlElement& profile) {
    std::vector<std::vector<std::string_view>> calls;
    for (const EmptyChoice choice : emptyChoices()) {
        if (choice == 0)
            continue;
        const TuningQuery call = leftEmpty(criteria, choice);
        if (emptiedFrom(criteria, call) != choice)
            continue;  // it empties a criterion that is empty already: a narrower choice's call
        const auto selected = index.select(call);
        if (selected && selected->profile == &profile)
            calls.push_back(choiceNames(choice));
    }
    return calls;
}

}  // namespace

int runDump(const Invocation& invocation) {
    TuningSource source(singleFile(invocation));
    const bool plain = invocation.plain && !invocation.json;
    DumpReport report;
    report.file = source.name();
    report.plain = plain;
    if (plain) {
        // As git's textconv: a file that does not parse is shown, not refused,
        // so that git diff goes on.
        const std::string& bytes = bytesOrFail(source);
        const Document read = readDocument(bytes);
        if (read.failure) {
            const Failure failure = readFailure(source.name(), bytes, *read.failure, true);
            std::string note = "the file does not open";
            if (failure.position)
                note += " at line " + std::to_string(failure.position->line) + ", column " +
                        std::to_string(failure.position->column);
            note += ": " + failure.message;
            if (!failure.hint.empty())
                note += " (" + failure.hint + ")";
            report.unreadable = note;
            writeReport(report, false, dumpText, dumpJson);
            return kSuccess;
        }
    }
    const Document document = readOrFail(source, true);
    const Vesk::XmlElement& root = *document.root;
    if (plain && !isDeviceData(root)) {
        report.otherRoot = quoted(root.name());
        report.otherBytes = source.bytes();
        writeReport(report, false, dumpText, dumpJson);
        return kSuccess;
    }
    const Handle handle = openHandle(source);
    report.header = headerValues(source, root);
    if (const Text settings{ParseSettings(handle.get())})
        report.settings = std::string(settings.get());
    // Each text made by the library's renderer over its own buffer, as
    // ParseTuningData makes it, on one constant table for the whole file and
    // for the profiles the library's index selects, as a handle keeps them.
    if (isDeviceData(root)) {
        const ConstantTable table = constantsOf(root);
        const ProfileIndex index(root);
        forEachProfile(
            root, [&](const Vesk::XmlElement& endpoint, const Vesk::XmlElement& profile) {
                const auto criteria = narrowestCriteria(endpoint, profile);
                if (!criteria)
                    return;
                const auto selected = index.select(*criteria);
                if (!selected || selected->profile != &profile)
                    return;  // an earlier profile of the same criteria shadows it
                DumpedProfile dumped{*criteria, std::nullopt, std::string(),
                                     widerCalls(index, *criteria, profile)};
                const std::optional<OutputBuffer> text =
                    renderText([&](auto& sink) { return renderProfile(profile, table, sink); });
                if (text) {
                    dumped.text = std::string(text->text());  // as a host reads it: up to the NUL
                } else {
                    dumped.why = missingPreset(profile, table);
                    if (dumped.why.empty())
                        dumped.why = "ParseTuningData gives null";
                }
                report.profiles.push_back(std::move(dumped));
            });
    }
    writeReport(report, invocation.json, dumpText, dumpJson);
    return kSuccess;
}

}  // namespace Sonalith::Tool
