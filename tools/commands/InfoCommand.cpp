// sonalith info: the header values as the exports write them, and a summary
// of the file's constants, settings and endpoints.
#include "commands/Commands.h"
#include "commands/FileFailures.h"
#include "commands/HostCalls.h"
#include "output/InfoReport.h"
#include "output/WriteReport.h"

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
