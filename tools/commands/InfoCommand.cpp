// sonalith info: the header values as the exports write them, and a summary
// of the file's constants, settings and endpoints.
#include "Commands.h"
#include "FileFailures.h"
#include "HostCalls.h"
#include "InfoReport.h"
#include "WriteReport.h"

namespace Sonalith::Tool {

int runInfo(const Invocation& invocation) {
    TuningSource source(singleFile(invocation));
    const Document document = readOrFail(source);
    const Vesk::XmlElement& root = *document.root;
    requireTuningRoot(source, root);
    const InfoReport report{source.name(), headerValues(source, root), takeInventory(root)};
    writeReport(report, invocation.json, infoText, infoJson);
    return kSuccess;
}

}  // namespace Sonalith::Tool
