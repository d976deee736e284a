// The entry point of Sonalith.dll. The library keeps no state of its own, but
// the C++ runtime linked into the DLL takes two things on load that it never
// gives back, and a plugin host that loads and unloads the DLL again and again
// would lose them on every cycle:
// - the emergency pool from which exceptions are thrown when the heap is
//   exhausted (about 73 KB), allocated when the DLL loads;
// - the thread-local slot of each thread's exception state (the stack of
//   caught exceptions), taken on the first throw. A process has about a
//   thousand slots, so the host would fail after as many cycles.
// Here the exception state lives under a slot that this entry point takes on
// load and frees on unload, and the pool is freed on unload. When the process
// is ending, nothing is given back: the system takes it all.
#include <windows.h>

#include <cstdlib>

#if defined(__GLIBCXX__)
#include <cxxabi.h>

#include <exception>

namespace __gnu_cxx {
// Frees the emergency pool (eh_alloc.cc).
void __freeres() noexcept;
}  // namespace __gnu_cxx

// The handler that std::terminate calls unless the program sets another
// (vterminate.cc). The runtime's writes the exception's type to the host's
// stderr before it aborts; the library writes nothing, and that handler's
// demangler and formatted printing would be a third of the DLL.
void __gnu_cxx::__verbose_terminate_handler() {
    std::abort();
}
#endif

namespace {

#if defined(__GLIBCXX__)
// The runtime's per-thread exception state, __cxa_eh_globals of unwind-cxx.h:
// the innermost caught exception and the number of exceptions in flight.
struct ExceptionState {
    void* caughtExceptions;
    unsigned int uncaughtExceptions;
};

// The slot that holds each thread's state, from load to unload.
DWORD exceptionSlot = TLS_OUT_OF_INDEXES;
// The state of the thread that runs the DLL's start-up or shut-down code
// while there is no slot, before the entry point's attach or after its
// detach: the loader runs nothing else of the DLL meanwhile.
ExceptionState loaderThreadState;

ExceptionState* exceptionState() noexcept {
    if (exceptionSlot == TLS_OUT_OF_INDEXES)
        return &loaderThreadState;
    // A throw leaves the thread's last error as it was, as the runtime's does.
    const DWORD lastError = GetLastError();
    auto* state = static_cast<ExceptionState*>(TlsGetValue(exceptionSlot));
    if (!state) {
        // As in the runtime, no exception can be thrown without its state.
        state = static_cast<ExceptionState*>(std::calloc(1, sizeof(ExceptionState)));
        if (!state || !TlsSetValue(exceptionSlot, state))
            std::abort();
    }
    SetLastError(lastError);
    return state;
}

// The calling thread's state goes with the thread or with the DLL.
void releaseThreadState() noexcept {
    if (exceptionSlot != TLS_OUT_OF_INDEXES) {
        std::free(TlsGetValue(exceptionSlot));
        TlsSetValue(exceptionSlot, nullptr);
    }
}
#endif

}  // namespace

#if defined(__GLIBCXX__)
// These replace the runtime's own (eh_globals.cc), which keep the state in
// emulated thread-local storage whose slot outlives the DLL.
__cxxabiv1::__cxa_eh_globals* __cxxabiv1::__cxa_get_globals() noexcept {
    return reinterpret_cast<__cxa_eh_globals*>(exceptionState());
}

__cxxabiv1::__cxa_eh_globals* __cxxabiv1::__cxa_get_globals_fast() noexcept {
    return reinterpret_cast<__cxa_eh_globals*>(exceptionState());
}
#endif

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID reserved) {
#if defined(__GLIBCXX__)
    switch (reason) {
        case DLL_PROCESS_ATTACH:
            exceptionSlot = TlsAlloc();
            // Without a slot, refusing the load is better than failing on the first throw.
            return exceptionSlot != TLS_OUT_OF_INDEXES;
        case DLL_THREAD_DETACH:
            releaseThreadState();
            break;
        case DLL_PROCESS_DETACH:
            if (reserved == nullptr) {  // FreeLibrary, not the end of the process
                releaseThreadState();
                TlsFree(exceptionSlot);
                exceptionSlot = TLS_OUT_OF_INDEXES;
                __gnu_cxx::__freeres();
            }
            break;
        default:
            break;
    }
#else
    (void)reason;
    (void)reserved;
#endif
    return TRUE;
}
