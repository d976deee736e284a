#include "cli/RunCommand.h"

#include "cli/HelpText.h"
#include "config/LintSettings.h"
#include "output/Console.h"
#include "output/Failure.h"
#include "output/Json.h"
#include "sonalith.h"

namespace Sonalith::Tool {

int runCommand(const CommandLine& line) {
    const Invocation& invocation = line.invocation;
    try {
        switch (line.action) {
            case CommandLine::Action::kHelp:
                writeResult(line.command ? commandHelp(*line.command) : helpText());
                return kSuccess;
            case CommandLine::Action::kManual:
                writeResult(manPage(SONALITH_VERSION_STRING));
                return kSuccess;
            case CommandLine::Action::kVersion:
                writeResult("sonalith " SONALITH_VERSION_STRING "\n");
                return kSuccess;
            case CommandLine::Action::kCommand:
                return line.command->run(invocation);
        }
        return kSuccess;
    } catch (const ConfigError& error) {
        // A config file that cannot be used is the run's, as a bad option is.
        writeError(std::string("sonalith: ") + error.what());
        return kUsage;
    } catch (const Failure& failure) {
        // With --json the failure is the document; stdout that cannot be
        // written leaves stderr to say so.
        if (line.action == CommandLine::Action::kCommand && invocation.json &&
            failure.file != kStdout) {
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
