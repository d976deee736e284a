/*
 * Turns a false condition into a line on stderr and an abort, even under NDEBUG.
 */
#include <cstdio>
#include <cstdlib>

#include "FuzzTargets.h"

namespace SonalithFuzz {

void check(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "fuzz check failed: %s\n", what);
        std::abort();
    }
}

}  // namespace SonalithFuzz
