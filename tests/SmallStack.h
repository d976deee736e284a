// Runs a function on a thread with a small stack, as a host's worker thread may have.
#pragma once

#include <cstddef>
#include <functional>

#ifdef _WIN32
#include <windows.h>
#else
#include <pthread.h>
#endif

namespace testing_stack {

// Returns only after work has finished, which is why the thread can use the caller's work through
// a plain pointer. False means that no thread started and work never ran.
inline bool runOnSmallStack(std::size_t stackBytes, const std::function<void()>& work) {
#ifdef _WIN32
    auto entry = [](LPVOID arg) -> DWORD {
        (*static_cast<const std::function<void()>*>(arg))();
        return 0;
    };
    // Without the reservation flag, stackBytes would set only the memory committed at first, and
    // the reserved stack would keep the program's default size.
    HANDLE thread =
        CreateThread(nullptr, stackBytes, entry, const_cast<std::function<void()>*>(&work),
                     STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
    if (!thread)
        return false;
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
    return true;
#else
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, stackBytes);
    pthread_t thread;
    auto entry = [](void* arg) -> void* {
        (*static_cast<const std::function<void()>*>(arg))();
        return nullptr;
    };
    const bool started =
        pthread_create(&thread, &attributes, entry, const_cast<std::function<void()>*>(&work)) == 0;
    // Destroying the attributes does not affect a thread already created with them.
    pthread_attr_destroy(&attributes);
    if (started)
        pthread_join(thread, nullptr);
    return started;
#endif
}

}  // namespace testing_stack
