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
    for (const HostProfile& profile : viewAsHost(root).profiles) {
        const TuningQuery& q = profile.criteria;
        const Text text(ParseTuningData(handle.get(), q.endpointType.c_str(),
                                        q.operatingMode.c_str(), q.brand.c_str(), q.model.c_str(),
                                        q.profileType.c_str()));
        DumpedProfile dumped{q, std::nullopt, std::string()};
        if (text)
            dumped.text = std::string(text.get());
        else
            dumped.why = profile.whyNull.empty() ? "ParseTuningData gives null" : profile.whyNull;
        report.profiles.push_back(std::move(dumped));
    }
    writeReport(report, invocation.json, dumpText, dumpJson);
    return kSuccess;
}

}  // namespace Sonalith::Tool
