// sonalith dump: everything a host can receive from the file, each text byte
// for byte as the library returns it.
#include "Commands.h"
#include "DumpReport.h"
#include "FileFailures.h"
#include "HostCalls.h"
#include "HostView.h"
#include "WriteReport.h"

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
    // The tuning texts from the host view, which works out every call on one
    // constant table and one index of the profiles: a ParseTuningData call per
    // profile builds the table and searches the endpoints each time, which made
    // dump quadratic in the file.
    const HostView view = viewAsHost(root);
    for (const HostProfile& profile : view.profiles) {
        DumpedProfile dumped{profile.criteria, std::nullopt, std::string()};
        if (profile.blocks && view.frequency)
            dumped.text = tuningText(*view.frequency, *profile.blocks);
        else
            dumped.why = profile.whyNull.empty() ? "ParseTuningData gives null" : profile.whyNull;
        report.profiles.push_back(std::move(dumped));
    }
    writeReport(report, invocation.json, dumpText, dumpJson);
    return kSuccess;
}

}  // namespace Sonalith::Tool
