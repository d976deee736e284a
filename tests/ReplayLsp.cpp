/*
 * Passes each kept input, unchanged, to the exerciseLsp harness alone.
 */
#include "FuzzTargets.h"
#include "Replay.h"

namespace SonalithFuzz {

void exerciseKept(const std::uint8_t* data, std::size_t size) {
    exerciseLsp(data, size);
}

}  // namespace SonalithFuzz
