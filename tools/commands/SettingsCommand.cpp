// sonalith settings: the text ParseSettings returns, byte for byte.
#include "commands/Commands.h"
#include "commands/FileFailures.h"
#include "commands/HostCalls.h"
#include "output/Console.h"

namespace Sonalith::Tool {

int runSettings(const Invocation& invocation) {
    TuningSource source(singleFile(invocation));
    const Handle handle = openHandle(source);
    const Text text(ParseSettings(handle.get()));
    // The document is read and its root checked only when no text came back. The general kNoText
    // failure is reached only if both of those calls return, so a more exact failure of theirs
    // comes first.
    if (!text) {
        const Document document = readOrFail(source);
        requireTuningRoot(source, *document.root);
        throw Failure(kNoText, source.name(), "no settings text came back");
    }
    writeResult(text.get());
    return kSuccess;
}

}  // namespace Sonalith::Tool
