// sonalith check: whether each file opens as a tuning file, and where and why
// reading stopped if not, with a hint for the common causes.
#include <algorithm>
#include <vector>

#include "CommandSupport.h"
#include "Commands.h"
#include "Console.h"

namespace Sonalith::Tool {

namespace {

// An empty failure means the file was read and its root accepted; the name is kept separately
// because a success has no Failure to carry it.
struct Checked {
    std::string file;
    std::optional<Failure> failure;
};

// Turns a thrown Failure into a value, so one bad file doesn't stop the files after it. The source
// is built before the try because the handler still needs its name.
Checked check(const std::optional<std::string>& file) {
    TuningSource source(file);
    try {
        const Document document = readOrFail(source, true);
        requireTuningRoot(source, *document.root);
        return {source.name(), std::nullopt};
    } catch (const Failure& failure) {
        return {source.name(), failure};
    }
}

}  // namespace

int runCheck(const Invocation& invocation) {
    const std::vector<std::optional<std::string>> files = filesOrExample(invocation);
    std::vector<Checked> results;
    int status = kSuccess;
    for (const auto& file : files) {
        results.push_back(check(file));
        // The highest status wins whatever the file order: 0, 2, 1 gives 2.
        if (results.back().failure)
            status = std::max<int>(status, results.back().failure->status);
    }
    if (invocation.json) {
        // One JsonStrings converts the texts of all files and then goes to writeJson with the
        // finished document, so it must outlive the loop.
        JsonStrings strings;
        Json list = Json::array();
        for (const Checked& result : results) {
            Json object;
            if (result.failure) {
                object = failureJson(*result.failure, strings);
                object["ok"] = false;
                object["status"] = result.failure->status;
            } else {
                object["file"] = strings(result.file);
                object["ok"] = true;
                object["status"] = kSuccess;
            }
            list.push_back(std::move(object));
        }
        Json document;
        document["files"] = std::move(list);
        writeJson(std::move(document), strings);
        return status;
    }
    for (const Checked& result : results) {
        // A single file gets a bare "ok"; with several, the name tells the lines apart.
        if (result.failure)
            writeError(result.failure->lines());
        else
            writeResult(files.size() == 1 ? "ok\n" : result.file + ": ok\n");
    }
    return status;
}

}  // namespace Sonalith::Tool
