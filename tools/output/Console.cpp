/*
 * Writes results to stdout and errors to stderr through C stdio, turning a failed result into an
 * exception.
 */
#include "output/Console.h"

#include <cstdio>

#include "output/Failure.h"

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#endif

namespace Sonalith::Tool {

void useBinaryStdout() {
#if defined(_WIN32)
    _setmode(_fileno(stdout), _O_BINARY);
#endif
}

bool writeOut(std::string_view bytes) {
    return std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size();
}

void writeResult(std::string_view bytes) {
    // fwrite may only fill the buffer, so a full disk can show up first in the flush.
    if (!writeOut(bytes) || std::fflush(stdout) != 0)
        throw Failure(kBadFile, kStdout, "cannot write the result");
}

void writeError(std::string_view line) {
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fputc('\n', stderr);
}

}  // namespace Sonalith::Tool
