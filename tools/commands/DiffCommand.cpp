// sonalith diff OLD NEW: what a host would receive differently.
#include "commands/Commands.h"
#include "commands/FileFailures.h"
#include "output/DiffReport.h"
#include "output/WriteReport.h"

namespace Sonalith::Tool {

int runDiff(const Invocation& invocation) {
    TuningSource oldSource(invocation.files.at(0));
    TuningSource newSource(invocation.files.at(1));
    const Document oldDocument = readOrFail(oldSource, true);
    const Document newDocument = readOrFail(newSource, true);
    const DiffReport report{oldSource.name(), newSource.name(),
                            compareFiles(*oldDocument.root, *newDocument.root)};
    writeReport(report, invocation.json, diffText, diffJson);
    return report.differences.empty() ? kSuccess : kNoText;
}

}  // namespace Sonalith::Tool
