// The entry point of Sonalith.dll. The library keeps no state, so loading and
// unloading have nothing to set up or tear down beyond the runtime's own work.
#include <windows.h>

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) {
    return TRUE;
}
