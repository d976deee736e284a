// sonalith tuning: the text ParseTuningData returns for the criteria, byte for
// byte, or why none came back.
#include "commands/Commands.h"
#include "commands/FileFailures.h"
#include "commands/HostCalls.h"
#include "host/TuningDiagnosis.h"
#include "output/Console.h"

namespace Sonalith::Tool {

int runTuning(const Invocation& invocation) {
    TuningSource source(singleFile(invocation));
    const TuningQuery& q = invocation.query;
    const Handle handle = openHandle(source);
    const Text text(ParseTuningData(handle.get(), q.endpointType.c_str(), q.operatingMode.c_str(),
                                    q.brand.c_str(), q.model.c_str(), q.profileType.c_str()));
    if (!text) {
        const Document document = readOrFail(source);
        requireTuningRoot(source, *document.root);
        std::string why = whyNoTuning(*document.root, q);
        if (why.empty())
            why = "no tuning text came back";
        throw Failure(kNoText, source.name(), why);
    }
    writeResult(text.get());
    return kSuccess;
}

}  // namespace Sonalith::Tool
