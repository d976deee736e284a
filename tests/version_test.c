/*
 * The version macros of sonalith.h as a C host tests them, at compile time,
 * against the version the build passes in (EXPECTED_MAJOR, EXPECTED_MINOR,
 * EXPECTED_PATCH and EXPECTED_STRING): in the build tree the project's, in the
 * package test the installed package's.
 */
#include <stdio.h>
#include <string.h>

#include "sonalith.h"

#if !defined(SONALITH_VERSION_MAJOR) || !defined(SONALITH_VERSION_MINOR) || \
    !defined(SONALITH_VERSION_PATCH) || !defined(SONALITH_VERSION_STRING)
#error "sonalith.h lacks a version macro"
#endif
/* Whole numbers that #if compares. */
#if SONALITH_VERSION_MAJOR != EXPECTED_MAJOR || SONALITH_VERSION_MINOR != EXPECTED_MINOR || \
    SONALITH_VERSION_PATCH != EXPECTED_PATCH
#error "the version numbers of sonalith.h are not the expected ones"
#endif

#define SPELL(x) #x
#define SPELL_MACRO(x) SPELL(x)

int main(void) {
    /* The string spells the three numbers, dots between them. */
    static const char spelled[] = SPELL_MACRO(SONALITH_VERSION_MAJOR) "." SPELL_MACRO(
        SONALITH_VERSION_MINOR) "." SPELL_MACRO(SONALITH_VERSION_PATCH);
    int failures = 0;
    if (strcmp(SONALITH_VERSION_STRING, EXPECTED_STRING) != 0) {
        fprintf(stderr, "SONALITH_VERSION_STRING is \"%s\", expected \"%s\"\n",
                SONALITH_VERSION_STRING, EXPECTED_STRING);
        ++failures;
    }
    if (strcmp(SONALITH_VERSION_STRING, spelled) != 0) {
        fprintf(stderr, "SONALITH_VERSION_STRING is \"%s\", the numbers spell \"%s\"\n",
                SONALITH_VERSION_STRING, spelled);
        ++failures;
    }
    return failures != 0;
}
