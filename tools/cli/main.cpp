// sonalith: shows what a host program receives from a tuning file.
#include <exception>
#include <string>

#include "cli/Arguments.h"
#include "cli/CommandLine.h"
#include "cli/RunCommand.h"
#include "output/Console.h"
#include "output/ExitStatus.h"

// Arguments are converted and parsed inside the try, so their exceptions also end as a message and
// a status. A usage error has its own handler, which adds the pointer to --help and returns
// kUsage.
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
