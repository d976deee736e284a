// sonalith diff OLD NEW: what a host would receive differently.
#include "CommandSupport.h"
#include "Commands.h"
#include "HostDiff.h"

namespace Sonalith::Tool {

int runDiff(const Invocation& invocation) {
    TuningSource oldSource(invocation.files.at(0));
    TuningSource newSource(invocation.files.at(1));
    const Document oldDocument = readOrFail(oldSource, true);
    const Document newDocument = readOrFail(newSource, true);
    const std::vector<Difference> differences = compareFiles(*oldDocument.root, *newDocument.root);
    if (invocation.json) {
        JsonStrings strings;
        Json document;
        document["old"] = strings(oldSource.name());
        document["new"] = strings(newSource.name());
        Json list = Json::array();
        for (const Difference& difference : differences)
            list.push_back(differenceJson(difference, strings));
        document["differences"] = std::move(list);
        writeJson(std::move(document), strings);
    } else {
        std::string text;
        for (const Difference& difference : differences)
            text += differenceLine(difference) + "\n";
        writeResult(text);
    }
    return differences.empty() ? kSuccess : kNoText;
}

}  // namespace Sonalith::Tool
