/*
** host.c -- how a host program uses Sonalith: open a tuning file, read its
** header values into its own buffers, render texts, free each text with
** FreeBuffer and close the handle.
**
**   host FILE [ENDPOINT_TYPE PROFILE_TYPE]
**
** Prints the format version, the first endpoint's brand and model, the settings
** and the tuning of one profile (default: the "speaker" endpoint's "music"
** profile, any operating mode, brand and model). Exits with 1 when a text is
** missing, 2 when the file does not open.
*/
#include <stdio.h>
#include <string.h>

#include "sonalith.h"

/* Prints one rendered text and releases it; returns 0 for a null text. */
static int printText(const char* title, char* text) {
    if (!text) {
        printf("%s: none\n", title);
        return 0;
    }
    printf("%s:\n%s\n", title, text); /* the text itself ends without a line break */
    FreeBuffer(text);                 /* never free(): the library owns the heap */
    return 1;
}

int main(int argc, char** argv) {
    if (argc != 2 && argc != 4) {
        fprintf(stderr, "usage: host FILE [ENDPOINT_TYPE PROFILE_TYPE]\n");
        return 64;
    }
    const char* path = argv[1];
    const char* endpointType = argc == 4 ? argv[2] : "speaker";
    const char* profileType = argc == 4 ? argv[3] : "music";

    /* The header queries take the path and fill the host's buffers; a buffer
       they do not write keeps what it held, so start with empty strings. */
    char version[64] = "";
    char brand[128] = "";
    char model[128] = "";
    GetFormatVersion(path, version, (int32_t)sizeof version);
    GetBrandAndModel(path, brand, (int32_t)sizeof brand, model, (int32_t)sizeof model);
    printf("format version: %s\nbrand: %s\nmodel: %s\n", version, brand, model);

    SonalithTuningFile* file = OpenTuningFile(path);
    if (!file) {
        fprintf(stderr, "%s: cannot open or parse\n", path);
        return 2;
    }
    /* Empty criteria match any operating mode, brand and model. */
    int found = printText("settings", ParseSettings(file));
    found &= printText("tuning", ParseTuningData(file, endpointType, "", "", "", profileType));
    CloseTuningFile(file);
    return found ? 0 : 1;
}
