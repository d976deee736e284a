/*
 * Links with an MSVC-style linker against Sonalith.lib, as a host built with the
 * Microsoft toolchain does, and without any C runtime of its own: the texts it
 * gets back can only be released through FreeBuffer. The exit code is 0, or
 * the number of the first step that went wrong.
 */
#include "sonalith.h"

/* The few KERNEL32 functions this host needs, declared without the SDK headers. */
__declspec(dllimport) void* __stdcall CreateFileA(const char* name, unsigned long access,
                                                  unsigned long share, void* security,
                                                  unsigned long disposition,
                                                  unsigned long attributes, void* pattern);
__declspec(dllimport) int __stdcall WriteFile(void* file, const void* bytes, unsigned long size,
                                              unsigned long* written, void* overlapped);
__declspec(dllimport) int __stdcall CloseHandle(void* handle);
__declspec(dllimport) int __stdcall DeleteFileA(const char* name);

#define GENERIC_WRITE_ 0x40000000UL
#define CREATE_ALWAYS_ 2UL
#define FILE_ATTRIBUTE_NORMAL_ 0x80UL

static const char kPath[] = "msvc_link_test.xml";
static const char kDocument[] =
    "<device_data><xml_version value=\"4.0\"/><setting><rate value=\"96000\"/></setting>"
    "<endpoint brand=\"Acme\" model=\"M2\"/></device_data>";

static int same(const char* a, const char* b) {
    while (*a && *a == *b) {
        ++a;
        ++b;
    }
    return *a == *b;
}

static int writeDocument(void) {
    void* file =
        CreateFileA(kPath, GENERIC_WRITE_, 0, 0, CREATE_ALWAYS_, FILE_ATTRIBUTE_NORMAL_, 0);
    if (file == (void*)-1)
        return 0;
    unsigned long written = 0;
    const int ok = WriteFile(file, kDocument, sizeof kDocument - 1, &written, 0);
    CloseHandle(file);
    return ok && written == sizeof kDocument - 1;
}

int __cdecl msvcLinkTestEntry(void) {
    char version[8] = "-";
    char brand[8] = "-";
    char model[8] = "-";
    if (!writeDocument())
        return 1;
    GetFormatVersion(kPath, version, sizeof version);
    if (!same(version, "4.0"))
        return 2;
    GetBrandAndModel(kPath, brand, sizeof brand, model, sizeof model);
    if (!same(brand, "Acme") || !same(model, "M2"))
        return 3;
    SonalithTuningFile* handle = OpenTuningFile(kPath);
    if (!handle)
        return 4;
    char* settings = ParseSettings(handle);
    if (!settings || !same(settings, "rate=96000"))
        return 5;
    if (ParseTuningData(handle, "", "", "", "", "") != 0) /* no profile: null */
        return 6;
    CloseTuningFile(handle);
    FreeBuffer(settings);
    if (!DeleteFileA(kPath))
        return 7;
    if (OpenTuningFile(0) != 0)
        return 8;
    CloseTuningFile(0);
    FreeBuffer(0);
    return 0;
}
