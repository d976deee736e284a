// sonalith: shows what a host program receives from a tuning file.
#include <exception>
#include <string>

#include "Arguments.h"
#include "CommandLine.h"
#include "Console.h"
#include "ExitStatus.h"
#include "RunCommand.h"

int main(int argc, char** argv) {
    using namespace Sonalith::Tool;
    useBinaryStdout();
    try {
        return runCommand(parseCommandLine(utf8Arguments(argc, argv)));
    } catch (const UsageError& e) {
        writeError(std::string("sonalith: ") + e.what() + " (see sonalith --help)");
        return kUsage;
    } catch (const std::exception& e) {
        writeError(std::string("sonalith: ") + e.what());
        return kBadFile;
    }
}
