// sonalith dump: everything a host can receive from the file, each text byte
// for byte as the library returns it.
#include "ConstantTable.h"
#include "RenderWalk.h"
#include "TextSinks.h"
#include "commands/Commands.h"
#include "commands/FileFailures.h"
#include "commands/HostCalls.h"
#include "host/HostView.h"
#include "output/DumpReport.h"
#include "output/WriteReport.h"

namespace Sonalith::Tool {

int runDump(const Invocation& invocation) {
    TuningSource source(singleFile(invocation));
    const Document document = readOrFail(source, true);
    const Vesk::XmlElement& root = *document.root;
    const Handle handle = openHandle(source);
    DumpReport report;
    report.file = source.name();
    report.header = headerValues(source, root);
    if (const Text settings{ParseSettings(handle.get())})
        report.settings = std::string(settings.get());
    // Each text made by the library's renderer over its own buffer, as
    // ParseTuningData makes it, on one constant table for the whole file and
    // with the profile the host view's index selected: a ParseTuningData call
    // per profile builds the table and searches the endpoints each time, which
    // made dump quadratic in the file.
    const ConstantTable table = constantsOf(root);
    for (const HostProfile& profile : viewAsHost(root).profiles) {
        DumpedProfile dumped{profile.criteria, std::nullopt, std::string()};
        std::optional<OutputBuffer> text;
        if (profile.blocks) {
            const Vesk::XmlElement& selected = *profile.selection->profile;
            text = renderText([&](auto& sink) { return renderProfile(selected, table, sink); });
        }
        if (text)
            dumped.text = std::string(text->text());  // as a host reads it: up to the NUL
        else
            dumped.why = profile.whyNull.empty() ? "ParseTuningData gives null" : profile.whyNull;
        report.profiles.push_back(std::move(dumped));
    }
    writeReport(report, invocation.json, dumpText, dumpJson);
    return kSuccess;
}

}  // namespace Sonalith::Tool
