// sonalith check: whether each file opens as a tuning file, and where and why
// reading stopped if not, with a hint for the common causes.
#include <algorithm>

#include "commands/Commands.h"
#include "commands/FileFailures.h"
#include "output/CheckReport.h"
#include "output/Console.h"

namespace Sonalith::Tool {

namespace {

CheckedFile check(const std::optional<std::string>& file) {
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
    CheckReport report;
    int status = kSuccess;
    for (const auto& file : filesOf(invocation)) {
        report.files.push_back(check(file));
        if (report.files.back().failure)
            status = std::max<int>(status, report.files.back().failure->status);
    }
    if (invocation.json) {
        JsonStrings strings;
        writeJson(checkJson(report, strings), strings);
    } else {
        writeCheckText(report);
    }
    return status;
}

}  // namespace Sonalith::Tool
