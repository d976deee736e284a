/*
 * Links with an MSVC-style linker against Sonalith.lib alone, as a host built
 * with the Microsoft toolchain does. Needs no C runtime: the exit code is 0, or
 * the number of the first call that misbehaved.
 */
#include "sonalith.h"

int __cdecl msvcLinkTestEntry(void) {
    char version[4] = "v";
    char brand[4] = "b";
    char model[4] = "m";
    if (OpenTuningFile((const char*)0) != 0)
        return 1;
    if (ParseSettings((const SonalithTuningFile*)0) != 0)
        return 2;
    if (ParseTuningData((const SonalithTuningFile*)0, "", "", "", "", "") != 0)
        return 3;
    GetFormatVersion((const char*)0, version, sizeof version);
    if (version[0] != 'v')
        return 4;
    GetBrandAndModel((const char*)0, brand, sizeof brand, model, sizeof model);
    if (brand[0] != 'b' || model[0] != 'm')
        return 5;
    CloseTuningFile((SonalithTuningFile*)0);
    FreeBuffer((char*)0);
    return 0;
}
