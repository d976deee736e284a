/*
 * A host program, written as a Windows application would be: loads
 * Sonalith.dll at run time, finds each export both by name and by ordinal, and
 * calls them on a tuning file that it writes itself. Built a second time with
 * SONALITH_IMPORT_LIBRARY, linked against the import library Sonalith.lib
 * instead: then the loader binds the exports, and they must be the same.
 */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <windows.h>

#include "sonalith.h"

/* These types must agree with the prototypes in sonalith.h. GetProcAddress returns an untyped
   pointer, so a wrong parameter or calling convention here compiles and breaks at the call. */
typedef SonalithTuningFile*(SONALITH_CALL* OpenTuningFileFn)(const char*);
typedef void(SONALITH_CALL* CloseTuningFileFn)(SonalithTuningFile*);
typedef void(SONALITH_CALL* FreeBufferFn)(char*);
typedef void(SONALITH_CALL* GetFormatVersionFn)(const char*, char*, int32_t);
typedef void(SONALITH_CALL* GetBrandAndModelFn)(const char*, char*, int32_t, char*, int32_t);
typedef char*(SONALITH_CALL* ParseSettingsFn)(const SonalithTuningFile*);
typedef char*(SONALITH_CALL* ParseTuningDataFn)(const SonalithTuningFile*, const char*, const char*,
                                                const char*, const char*, const char*);
/* A common type to store and compare the exports. A pointer must be cast back to its own type
   before it is called. */
typedef void (*AnyFunction)(void);

static int failures = 0;

static void check(int passed, int line, const char* what) {
    if (!passed) {
        ++failures;
        fprintf(stderr, "host_test.c:%d: failed: %s\n", line, what);
    }
}
/* Evaluates the condition once in every build, unlike assert, so calls with an effect may stand
   inside it. The comparison with 0 turns a pointer into an int without cutting it short. */
#define CHECK(condition) check((condition) != 0, __LINE__, #condition)

/* Compares a text the library gave (null or not) with the expected one. */
static void checkText(int line, const char* what, const char* actual, const char* expected) {
    /* strcmp must not see a null. If either side is null, the pointers are compared, and they are
       equal only when both are null. */
    const int same = actual && expected ? strcmp(actual, expected) == 0 : actual == expected;
    if (!same) {
        ++failures;
        fprintf(stderr, "host_test.c:%d: %s is \"%s\", expected \"%s\"\n", line, what,
                actual ? actual : "(null)", expected ? expected : "(null)");
    }
}
#define CHECK_TEXT(actual, expected) checkText(__LINE__, #actual, actual, expected)

/* Sorted by ordinal without gaps, so entry i has ordinal i + 1. The arrays bound and found in main
   use the same order, so a change here must be made there too. */
static const struct {
    const char* name;
    WORD ordinal;
} kExports[] = {
    {"CloseTuningFile", 1}, {"FreeBuffer", 2},    {"GetBrandAndModel", 3}, {"GetFormatVersion", 4},
    {"OpenTuningFile", 5},  {"ParseSettings", 6}, {"ParseTuningData", 7},
};
#define EXPORT_COUNT (sizeof kExports / sizeof kExports[0])

/* Export i found by name, after checking that its ordinal finds the same code. */
static AnyFunction findExport(HMODULE dll, size_t i) {
    const AnyFunction byName = (AnyFunction)GetProcAddress(dll, kExports[i].name);
    const AnyFunction byOrdinal =
        (AnyFunction)GetProcAddress(dll, MAKEINTRESOURCEA(kExports[i].ordinal));
    /* A wrong ordinal is counted, but the address found by name is still returned, so the run goes
       on. Only a missing name gives null, which ends main. */
    if (!byName || byName != byOrdinal) {
        ++failures;
        fprintf(stderr, "host_test.c: %s: by name %p, by ordinal %u %p\n", kExports[i].name,
                (void*)(INT_PTR)byName, kExports[i].ordinal, (void*)(INT_PTR)byOrdinal);
    }
    return byName;
}

static const char kDocument[] =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
    "<device_data>\r\n"
    "  <xml_version value=\"2.1\"/>\r\n"
    "  <endpoint type=\"speaker\" operating_mode=\"normal\" brand=\"Acme\" model=\"S1\">\r\n"
    "    <profile type=\"music\">\r\n"
    "      <tuning-cp><gain preset=\"low\"/><eq><b0 value=\"1\"/><b1 preset=\"low\"/></eq>"
    "</tuning-cp>\r\n"
    "      <tuning-vlldp><limit value=\"-3\"/></tuning-vlldp>\r\n"
    "    </profile>\r\n"
    "  </endpoint>\r\n"
    "  <setting><rate value=\"48000\"/><mute value=\"0\"/></setting>\r\n"
    "  <constant><low target=\"-6\"/><rate fs_48000=\"48000\"/></constant>\r\n"
    "</device_data>\r\n";

/* Writes the tuning file under a non-ASCII name in the temporary folder; the
 * process id keeps the two builds of this host apart when they run at once. */
static int writeDocument(wchar_t* widePath, size_t units, char* utf8Path, int bytes) {
    wchar_t name[64];
    /* _snwprintf writes no terminator when the text fills the buffer, so the last element is set
       by hand. */
    _snwprintf(name, 64, L"sonalith-host-r\u00E9glage-\u266B-%lu.xml",
               (unsigned long)GetCurrentProcessId());
    name[63] = L'\0';
    /* On success this is the length without the terminator; if the buffer is too small, it is the
       size needed. The test below covers both, and its >= keeps room for the terminator. */
    const DWORD length = GetTempPathW((DWORD)units, widePath);
    if (length == 0 || length + wcslen(name) >= units)
        return 0;
    wcscat(widePath, name);
    /* The exports take the path as UTF-8. The length -1 converts the terminator as well. */
    if (!WideCharToMultiByte(CP_UTF8, 0, widePath, -1, utf8Path, bytes, NULL, NULL))
        return 0;
    HANDLE file =
        CreateFileW(widePath, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return 0;
    DWORD written = 0;
    /* sizeof counts the terminating NUL of the literal, which does not belong in the file. */
    const BOOL ok = WriteFile(file, kDocument, sizeof kDocument - 1, &written, NULL);
    /* Closed before the result is returned, as the file was opened without sharing and nobody else
       could open it until then. */
    CloseHandle(file);
    return ok && written == sizeof kDocument - 1;
}

/* The version resource, as a file's properties show it: the header's version. */
static void checkVersionResource(HMODULE dll) {
    wchar_t path[MAX_PATH];
    /* Asks for the path of the module in use, so the resource read is that of the DLL under test
       and not of another copy. */
    CHECK(GetModuleFileNameW(dll, path, MAX_PATH) > 0);
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(path, &ignored);
    CHECK(size > 0);
    void* info = malloc(size ? size : 1);
    CHECK(info && GetFileVersionInfoW(path, 0, size, info));

    VS_FIXEDFILEINFO* fixed = NULL;
    UINT length = 0;
    /* The pointers that VerQueryValueW gives lie inside info, so info is freed after the last of
       them is read. */
    CHECK(VerQueryValueW(info, L"\\", (void**)&fixed, &length) && length >= sizeof *fixed);
    if (fixed) {
        CHECK(fixed->dwSignature == VS_FFI_SIGNATURE);
        /* MAKELONG takes the low word first: version 2.1 would be minor 1 low and major 2 high,
           0x00020001. In the lower half the patch number is the high word. */
        CHECK(fixed->dwFileVersionMS == MAKELONG(SONALITH_VERSION_MINOR, SONALITH_VERSION_MAJOR));
        CHECK(fixed->dwFileVersionLS == MAKELONG(0, SONALITH_VERSION_PATCH));
        CHECK(fixed->dwProductVersionMS == fixed->dwFileVersionMS);
        CHECK(fixed->dwFileType == VFT_DLL);
    }
    const struct {
        const wchar_t* key;
        const char* expected;
    } strings[] = {
        {L"\\StringFileInfo\\040904B0\\ProductName", "Sonalith"},
        {L"\\StringFileInfo\\040904B0\\ProductVersion", SONALITH_VERSION_STRING},
        {L"\\StringFileInfo\\040904B0\\FileVersion", SONALITH_VERSION_STRING},
        {L"\\StringFileInfo\\040904B0\\OriginalFilename", "Sonalith.dll"},
    };
    for (size_t i = 0; i < sizeof strings / sizeof strings[0]; ++i) {
        wchar_t* value = NULL;
        /* Emptied for each string, so one that the resource lacks is compared as "" and reported. */
        char text[64] = "";
        if (VerQueryValueW(info, strings[i].key, (void**)&value, &length) && value)
            WideCharToMultiByte(CP_UTF8, 0, value, -1, text, sizeof text, NULL, NULL);
        checkText(__LINE__, "version string", text, strings[i].expected);
    }
    free(info);
}

int main(void) {
#ifdef SONALITH_IMPORT_LIBRARY
    /* Bound by the loader through Sonalith.lib. */
    HMODULE dll = GetModuleHandleW(L"Sonalith.dll");
    CHECK(dll != NULL);
    /* Same order as kExports, for the loop below compares the two by index. */
    const AnyFunction bound[EXPORT_COUNT] = {
        (AnyFunction)CloseTuningFile,  (AnyFunction)FreeBuffer,     (AnyFunction)GetBrandAndModel,
        (AnyFunction)GetFormatVersion, (AnyFunction)OpenTuningFile, (AnyFunction)ParseSettings,
        (AnyFunction)ParseTuningData,
    };
#else
    CHECK(GetModuleHandleW(L"Sonalith.dll") == NULL); /* nothing binds it at link time */
    HMODULE dll = LoadLibraryW(L"Sonalith.dll");
    CHECK(dll != NULL);
#endif
    if (!dll)
        return 1;

    AnyFunction found[EXPORT_COUNT];
    for (size_t i = 0; i < EXPORT_COUNT; ++i) {
        found[i] = findExport(dll, i);
#ifdef SONALITH_IMPORT_LIBRARY
        if (found[i] != bound[i]) {
            ++failures;
            fprintf(stderr, "host_test.c: %s is bound elsewhere than exported\n", kExports[i].name);
        }
#endif
        /* Stops here because the pointers are called further down without another check. */
        if (!found[i])
            return 1;
    }
    /* Nothing else: no entry point, no runtime, no ordinal past the seventh. */
    CHECK(GetProcAddress(dll, "DllMain") == NULL);
    /* The mangled name of std::cout in the GNU C++ library. It and pthread_create would appear if
       a runtime linked into the DLL were exported along with it. */
    CHECK(GetProcAddress(dll, "_ZSt4cout") == NULL);
    CHECK(GetProcAddress(dll, "pthread_create") == NULL);
    CHECK(GetProcAddress(dll, MAKEINTRESOURCEA(8)) == NULL);

    /* The indices are positions in kExports. The casts accept a wrong one without a warning, so
       they must be kept in step by hand. */
    const CloseTuningFileFn closeTuningFile = (CloseTuningFileFn)found[0];
    const FreeBufferFn freeBuffer = (FreeBufferFn)found[1];
    const GetBrandAndModelFn getBrandAndModel = (GetBrandAndModelFn)found[2];
    const GetFormatVersionFn getFormatVersion = (GetFormatVersionFn)found[3];
    const OpenTuningFileFn openTuningFile = (OpenTuningFileFn)found[4];
    const ParseSettingsFn parseSettings = (ParseSettingsFn)found[5];
    const ParseTuningDataFn parseTuningData = (ParseTuningDataFn)found[6];

    wchar_t widePath[MAX_PATH];
    char path[4 * MAX_PATH];
    CHECK(writeDocument(widePath, MAX_PATH, path, sizeof path));

    /* Starts as "-", so a call that writes nothing is told apart from one that writes an empty
       text. */
    char version[8] = "-";
    getFormatVersion(path, version, sizeof version);
    CHECK_TEXT(version, "2.1");
    /* Two bytes for the model are one too few for "S1". The expected result is an empty text, not
       a shortened "S". */
    char brand[8] = "-", model[2] = "-";
    getBrandAndModel(path, brand, sizeof brand, model, sizeof model);
    CHECK_TEXT(brand, "Acme");
    CHECK_TEXT(model, ""); /* "S1" and its NUL do not fit in 2 bytes */

    SonalithTuningFile* handle = openTuningFile(path);
    CHECK(handle != NULL);
    char* settings = parseSettings(handle);
    CHECK_TEXT(settings, "rate=48000\r\nmute=0");
    /* The empty model matches S1. In the result the frequency comes from fs_48000, and the preset
       "low" becomes -6 both in gain and in the item b1. Blocks are parted by an empty line, and
       the text ends without a line end. */
    char* tuning = parseTuningData(handle, "speaker", "normal", "Acme", "", "music");
    CHECK_TEXT(tuning,
               "frequency=48000\r\n\r\n[tuning-cp] :\r\ngain=-6\r\neq=[b0:1][b1:-6]\r\n\r\n"
               "[tuning-vlldp] :\r\nlimit=-3");
    /* Differs from the call above in the case of the brand alone, and must find nothing. */
    CHECK(parseTuningData(handle, "speaker", "normal", "acme", "", "music") == NULL);
    closeTuningFile(handle);
    CHECK_TEXT(settings, "rate=48000\r\nmute=0"); /* texts outlive their handle */
    freeBuffer(settings);
    freeBuffer(tuning);
    /* Stands after closeTuningFile, and the open of a deleted path further down needs it done
       first. */
    CHECK(DeleteFileW(widePath)); /* the library holds no handle on it */

    CHECK(openTuningFile(NULL) == NULL);
    CHECK(openTuningFile(path) == NULL); /* deleted */
    CHECK(parseSettings(NULL) == NULL);
    closeTuningFile(NULL);
    freeBuffer(NULL);

    checkVersionResource(dll);
#ifndef SONALITH_IMPORT_LIBRARY
    /* Only the build that called LoadLibraryW has a reference to give back; GetModuleHandleW does
       not add one. It must come after the last use of the exports and of the module handle. */
    CHECK(FreeLibrary(dll));
#endif
    printf("host_test: %d failed\n", failures);
    return failures == 0 ? 0 : 1;
}
