#include "Commands.h"

#include "CommandSupport.h"
#include "Console.h"
#include "Json.h"
#include "sonalith.h"

namespace Sonalith::Tool {

std::optional<std::string> singleFile(const Invocation& invocation) {
    if (invocation.files.empty())
        return std::nullopt;
    return invocation.files.front();
}

std::vector<std::optional<std::string>> filesOrExample(const Invocation& invocation) {
    std::vector<std::optional<std::string>> files(invocation.files.begin(), invocation.files.end());
    if (files.empty())
        files.emplace_back();
    return files;
}

int runCommand(const Invocation& invocation) {
    try {
        switch (invocation.command) {
            case Command::kHelp:
                writeResult(helpText());
                return kSuccess;
            case Command::kVersion:
                writeResult("sonalith " SONALITH_VERSION_STRING "\n");
                return kSuccess;
            case Command::kInfo:
                return runInfo(invocation);
            case Command::kSettings:
                return runSettings(invocation);
            case Command::kTuning:
                return runTuning(invocation);
            case Command::kCheck:
                return runCheck(invocation);
            case Command::kLint:
                return runLint(invocation);
            case Command::kDiff:
                return runDiff(invocation);
            case Command::kDump:
                return runDump(invocation);
        }
        return kSuccess;
    } catch (const Failure& failure) {
        // With --json the failure is the document; stdout that cannot be
        // written leaves stderr to say so.
        if (invocation.json && failure.file != kStdout) {
            JsonStrings strings;
            Json document;
            document["error"] = failureJson(failure, strings);
            try {
                writeJson(std::move(document), strings);
                return failure.status;
            } catch (const Failure&) {
            }
        }
        writeError(failure.lines());
        return failure.status;
    }
}

}  // namespace Sonalith::Tool
