// sonalith example: the example tuning file built into the tool, to start a
// file of one's own from.
#include "commands/Commands.h"
#include "output/Console.h"
#include "output/ExitStatus.h"
#include "source/ExampleFile.h"

namespace Sonalith::Tool {

int runExample(const Invocation&) {
    writeResult(exampleTuningFile());
    return kSuccess;
}

}  // namespace Sonalith::Tool
