/*
 * Passes each libFuzzer input to exerciseInterface; returning 0 accepts the input.
 */
#include "FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    SonalithFuzz::exerciseInterface(data, size);
    return 0;
}
