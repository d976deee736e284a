/*
 * A plugin host's life with Sonalith.dll: load it, open a tuning file, render
 * it, close it, unload it, and again, many times in one process. Each cycle
 * must give back what it took: a runtime that keeps a thread-local slot or a
 * few kilobytes per load ends the host after a thousand cycles, or slowly eats
 * its memory. Then a thousand threads call it once each, and must not leave
 * anything behind either. Usage: reload_test [CYCLES] (10000 without an
 * argument).
 */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <windows.h>
/* psapi.h after windows.h */
#include <psapi.h>

#include "sonalith.h"

typedef SonalithTuningFile*(SONALITH_CALL* OpenTuningFileFn)(const char*);
typedef void(SONALITH_CALL* CloseTuningFileFn)(SonalithTuningFile*);
typedef void(SONALITH_CALL* FreeBufferFn)(char*);
typedef char*(SONALITH_CALL* ParseSettingsFn)(const SonalithTuningFile*);
typedef char*(SONALITH_CALL* ParseTuningDataFn)(const SonalithTuningFile*, const char*, const char*,
                                                const char*, const char*, const char*);

/* The cycles before the first measurement: the process's own heaps and Wine's
 * caches settle there. */
#define WARM_UP_CYCLES 10
/* What a cycle may keep on average, in bytes. */
#define ALLOWED_GROWTH_PER_CYCLE 1024.0

/* About 3 KB: enough entries that a cycle allocates and frees a few hundred
 * blocks, as a real tuning file makes it. */
static int writeDocument(const wchar_t* path) {
    static const char kHead[] =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<device_data>\r\n"
        "  <xml_version value=\"2.1\"/>\r\n"
        "  <endpoint type=\"speaker\" operating_mode=\"normal\" brand=\"Acme\" model=\"S1\">\r\n"
        "    <profile type=\"music\">\r\n      <tuning-cp>";
    static const char kTail[] =
        "</tuning-cp>\r\n      <tuning-vlldp><limit value=\"-3\"/></tuning-vlldp>\r\n"
        "    </profile>\r\n"
        "    <profile type=\"film\"><tuning-cp><x preset=\"absent\"/></tuning-cp></profile>\r\n"
        "  </endpoint>\r\n"
        "  <setting><rate value=\"48000\"/><mute value=\"0\"/></setting>\r\n"
        "  <constant><low target=\"-6\"/><rate fs_48000=\"48000\"/></constant>\r\n"
        "</device_data>\r\n";
    char document[4096];
    size_t length = strlen(kHead);
    memcpy(document, kHead, length);
    for (int i = 0; i < 120; ++i) {
        const int n =
            snprintf(document + length, sizeof document - length, "<g%03d preset=\"low\"/>", i);
        if (n < 0 || (size_t)n >= sizeof document - length)
            return 0;
        length += (size_t)n;
    }
    if (length + sizeof kTail > sizeof document)
        return 0;
    memcpy(document + length, kTail, sizeof kTail);
    length += sizeof kTail - 1;

    HANDLE file =
        CreateFileW(path, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return 0;
    DWORD written = 0;
    const BOOL ok = WriteFile(file, document, (DWORD)length, &written, NULL);
    CloseHandle(file);
    return ok && written == length;
}

/* What a cycle must give back, measured after the warm-up and at the end. */
struct Snapshot {
    /* The process's commit charge. Windows reports it twice, as PrivateUsage
     * and as PagefileUsage; Wine fills only the latter, and counts only the
     * pages written to. */
    SIZE_T privateBytes;
    /* The bytes of the blocks in use on the process's heaps, written to or
     * not: a block that is allocated and never touched counts here. */
    SIZE_T heapBytes;
    /* How many thread-local slots the process can still take. */
    int freeSlots;
};

static SIZE_T heapBytes(void) {
    HANDLE heaps[256];
    const DWORD count = GetProcessHeaps(256, heaps);
    SIZE_T total = 0;
    for (DWORD i = 0; i < count && i < 256; ++i) {
        PROCESS_HEAP_ENTRY entry;
        entry.lpData = NULL;
        if (!HeapLock(heaps[i]))
            continue;
        while (HeapWalk(heaps[i], &entry)) {
            if (entry.wFlags & PROCESS_HEAP_ENTRY_BUSY)
                total += entry.cbData;
        }
        HeapUnlock(heaps[i]);
    }
    return total;
}

/* Takes every free slot and gives them back: about a thousand. */
static int freeSlots(void) {
    static DWORD slots[4096];
    int count = 0;
    while (count < 4096 && (slots[count] = TlsAlloc()) != TLS_OUT_OF_INDEXES)
        ++count;
    for (int i = 0; i < count; ++i)
        TlsFree(slots[i]);
    return count;
}

static int takeSnapshot(struct Snapshot* snapshot) {
    /* First: the system's table of slots beyond the first 64 is allocated
     * when they are first taken, and must not count as growth. */
    snapshot->freeSlots = freeSlots();
    PROCESS_MEMORY_COUNTERS_EX counters;
    memset(&counters, 0, sizeof counters);
    counters.cb = sizeof counters;
    if (!GetProcessMemoryInfo(GetCurrentProcess(), (PROCESS_MEMORY_COUNTERS*)&counters,
                              sizeof counters))
        return 0;
    snapshot->privateBytes = counters.PrivateUsage ? counters.PrivateUsage : counters.PagefileUsage;
    snapshot->heapBytes = heapBytes();
    return snapshot->privateBytes != 0 && snapshot->heapBytes != 0;
}

/* The growth of one measure per cycle; 0 with a line on stderr when too much. */
static int checkGrowth(const char* what, SIZE_T warm, SIZE_T last, long cycles) {
    const double growth = ((double)last - (double)warm) / (double)(cycles - WARM_UP_CYCLES);
    printf("reload_test: %s %lu after cycle %d, %lu after cycle %ld: %.1f bytes a cycle\n", what,
           (unsigned long)warm, WARM_UP_CYCLES, (unsigned long)last, cycles, growth);
    if (growth <= ALLOWED_GROWTH_PER_CYCLE)
        return 1;
    fprintf(stderr, "reload_test: each load and unload keeps %.1f bytes of %s (at most %.0f)\n",
            growth, what, ALLOWED_GROWTH_PER_CYCLE);
    return 0;
}

/* A host that gives each call a thread of its own: what a thread's first
 * exception in the library sets up must go when the thread ends. */
static OpenTuningFileFn threadOpen;
static const char* threadPath;

static DWORD WINAPI openOnce(LPVOID unused) {
    (void)unused;
    return threadOpen(threadPath) == NULL ? 0 : 1;
}

static int runThreads(int count) {
    for (int i = 0; i < count; ++i) {
        HANDLE thread = CreateThread(NULL, 0, openOnce, NULL, 0, NULL);
        DWORD status = 1;
        if (!thread)
            return 0;
        WaitForSingleObject(thread, INFINITE);
        GetExitCodeThread(thread, &status);
        CloseHandle(thread);
        if (status != 0)
            return 0;
    }
    return 1;
}

/* Heap bytes that 1,000 short-lived threads keep, per thread, or -1. */
static double threadGrowth(const char* missingPath) {
    HMODULE dll = LoadLibraryW(L"Sonalith.dll");
    threadOpen = dll ? (OpenTuningFileFn)(INT_PTR)GetProcAddress(dll, "OpenTuningFile") : NULL;
    threadPath = missingPath;
    double growth = -1;
    if (threadOpen && runThreads(100)) {
        const SIZE_T before = heapBytes();
        if (runThreads(1000))
            growth = ((double)heapBytes() - (double)before) / 1000.0;
    }
    if (dll)
        FreeLibrary(dll);
    return growth;
}

/* One load, use and unload; 0 with a line on stderr when something fails. */
static int cycle(const char* path, const char* missingPath, long n) {
    HMODULE dll = LoadLibraryW(L"Sonalith.dll");
    if (!dll) {
        fprintf(stderr, "reload_test: cycle %ld: LoadLibrary failed with error %lu\n", n,
                (unsigned long)GetLastError());
        return 0;
    }
    const OpenTuningFileFn openTuningFile =
        (OpenTuningFileFn)(INT_PTR)GetProcAddress(dll, "OpenTuningFile");
    const CloseTuningFileFn closeTuningFile =
        (CloseTuningFileFn)(INT_PTR)GetProcAddress(dll, "CloseTuningFile");
    const FreeBufferFn freeBuffer = (FreeBufferFn)(INT_PTR)GetProcAddress(dll, "FreeBuffer");
    const ParseSettingsFn parseSettings =
        (ParseSettingsFn)(INT_PTR)GetProcAddress(dll, "ParseSettings");
    const ParseTuningDataFn parseTuningData =
        (ParseTuningDataFn)(INT_PTR)GetProcAddress(dll, "ParseTuningData");
    int ok = openTuningFile && closeTuningFile && freeBuffer && parseSettings && parseTuningData;
    if (ok) {
        SonalithTuningFile* handle = openTuningFile(path);
        char* settings = parseSettings(handle);
        char* tuning = parseTuningData(handle, "speaker", "normal", "Acme", "S1", "music");
        /* An absent constant and a missing file raise inside the library:
         * the exception path must not cost anything per load either. */
        char* missing = parseTuningData(handle, "speaker", "normal", "Acme", "S1", "film");
        SonalithTuningFile* none = openTuningFile(missingPath);
        ok = handle && settings && strcmp(settings, "rate=48000\r\nmute=0") == 0 && tuning &&
             strstr(tuning, "g119=-6") != NULL && !missing && !none;
        freeBuffer(settings);
        freeBuffer(tuning);
        closeTuningFile(handle);
        if (!ok)
            fprintf(stderr, "reload_test: cycle %ld: the library gave wrong results\n", n);
    } else {
        fprintf(stderr, "reload_test: cycle %ld: an export is missing\n", n);
    }
    if (!FreeLibrary(dll)) {
        fprintf(stderr, "reload_test: cycle %ld: FreeLibrary failed\n", n);
        ok = 0;
    }
    return ok;
}

int main(int argc, char** argv) {
    const long cycles = argc > 1 ? strtol(argv[1], NULL, 10) : 10000;
    if (cycles <= WARM_UP_CYCLES) {
        fprintf(stderr, "reload_test: needs more than %d cycles\n", WARM_UP_CYCLES);
        return 2;
    }
    if (GetModuleHandleW(L"Sonalith.dll") != NULL) {
        fprintf(stderr, "reload_test: Sonalith.dll is bound at link time\n");
        return 1;
    }

    wchar_t widePath[MAX_PATH];
    char path[4 * MAX_PATH];
    char missingPath[4 * MAX_PATH + 16];
    const DWORD length = GetTempPathW(MAX_PATH - 40, widePath);
    if (length == 0 || length >= MAX_PATH - 40)
        return 1;
    _snwprintf(widePath + length, 40, L"sonalith-reload-%lu.xml",
               (unsigned long)GetCurrentProcessId());
    widePath[MAX_PATH - 1] = L'\0';
    if (!WideCharToMultiByte(CP_UTF8, 0, widePath, -1, path, sizeof path, NULL, NULL) ||
        !writeDocument(widePath)) {
        fprintf(stderr, "reload_test: cannot write the tuning file\n");
        return 1;
    }
    snprintf(missingPath, sizeof missingPath, "%s.missing", path);

    struct Snapshot warm, last;
    int ok = 1;
    for (long n = 1; ok && n <= cycles; ++n) {
        ok = cycle(path, missingPath, n);
        if (ok && n == WARM_UP_CYCLES && !takeSnapshot(&warm)) {
            fprintf(stderr, "reload_test: cannot measure the process\n");
            ok = 0;
        }
    }
    if (ok && !takeSnapshot(&last)) {
        fprintf(stderr, "reload_test: cannot measure the process\n");
        ok = 0;
    }
    const double perThread = ok ? threadGrowth(missingPath) : 0;
    DeleteFileW(widePath);
    if (!ok)
        return 1;

    ok = checkGrowth("private bytes", warm.privateBytes, last.privateBytes, cycles);
    ok = checkGrowth("heap bytes", warm.heapBytes, last.heapBytes, cycles) && ok;
    if (last.freeSlots != warm.freeSlots) {
        fprintf(stderr,
                "reload_test: %d free thread-local slots after cycle %d, %d after cycle %ld\n",
                warm.freeSlots, WARM_UP_CYCLES, last.freeSlots, cycles);
        ok = 0;
    }
    if (perThread < 0) {
        fprintf(stderr, "reload_test: the threads' calls failed\n");
        ok = 0;
    } else {
        printf("reload_test: %.1f heap bytes kept by each of 1000 threads\n", perThread);
        /* Each thread's exception state is 16 bytes: a thread that kept it
         * would show here. */
        if (perThread >= 8) {
            fprintf(stderr, "reload_test: each thread keeps %.1f heap bytes\n", perThread);
            ok = 0;
        }
    }
    return ok ? 0 : 1;
}
