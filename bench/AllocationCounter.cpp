/*
 * Tracks live and peak bytes while counting is on, by replacing global operator new and delete and
 * by wrapping mmap and munmap. Allocations from both routes go through count, which adds to the
 * running total and raises the peak. Stopping keeps the totals and starting resets only the peak,
 * so a measurement is the peak's difference from live() taken at its start.
 */
#include "AllocationCounter.h"

#include <dlfcn.h>
#include <malloc.h>
#include <sys/mman.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace SonalithBench::Allocations {

namespace {

std::atomic<bool> counting{false};
std::atomic<std::int64_t> liveBytes{0};
std::atomic<std::int64_t> peakBytes{0};

void count(std::int64_t bytes) {
    const std::int64_t now = liveBytes.fetch_add(bytes, std::memory_order_relaxed) + bytes;
    std::int64_t high = peakBytes.load(std::memory_order_relaxed);
    // A failed exchange reloads high, so the loop ends once another thread has stored a peak at
    // least as large. With 100 live and a peak of 120, adding 50 makes now 150 and the peak 150.
    while (now > high && !peakBytes.compare_exchange_weak(high, now, std::memory_order_relaxed)) {
    }
}

// Rounds up to whole pages of 4096 bytes: 1 gives 4096, 4096 stays as it is, 4097 gives 8192.
std::int64_t pages(std::size_t length) {
    return static_cast<std::int64_t>((length + 4095) & ~std::size_t(4095));
}

void* take(std::size_t size) {
    // malloc(0) may return null, which operator new would take for a lack of memory.
    void* block = std::malloc(size ? size : 1);
    if (!block || !counting.load(std::memory_order_relaxed))
        return block;
    // Counts the usable size rather than the size asked for, because give can only learn the
    // former and must subtract the same amount.
    count(static_cast<std::int64_t>(malloc_usable_size(block)));
    return block;
}

void give(void* block) noexcept {
    if (!block)
        return;
    // The size has to be read before the free. A block made before counting began is subtracted
    // too, so the total can fall below where it started.
    if (counting.load(std::memory_order_relaxed))
        liveBytes.fetch_sub(static_cast<std::int64_t>(malloc_usable_size(block)),
                            std::memory_order_relaxed);
    std::free(block);
}

}  // namespace

std::int64_t live() {
    return liveBytes.load(std::memory_order_relaxed);
}

std::int64_t peak() {
    return peakBytes.load(std::memory_order_relaxed);
}

void start() {
    // Set before counting is switched on, so that the store can't overwrite a peak raised by this
    // run's own allocations.
    peakBytes.store(live(), std::memory_order_relaxed);
    counting.store(true, std::memory_order_relaxed);
}

void stop() {
    counting.store(false, std::memory_order_relaxed);
}

void* countedAllocate(std::size_t size) {
    return take(size);
}

void countedFree(void* block) {
    give(block);
}

}  // namespace SonalithBench::Allocations

// The program's replacements of the global allocation functions; the shared
// library binds to these too.
void* operator new(std::size_t size) {
    if (void* block = SonalithBench::Allocations::countedAllocate(size))
        return block;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return SonalithBench::Allocations::countedAllocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return SonalithBench::Allocations::countedAllocate(size);
}
void operator delete(void* block) noexcept {
    SonalithBench::Allocations::countedFree(block);
}
void operator delete[](void* block) noexcept {
    SonalithBench::Allocations::countedFree(block);
}
void operator delete(void* block, std::size_t) noexcept {
    // The size passed in is not needed: give asks the heap, so every form of delete counts alike.
    SonalithBench::Allocations::countedFree(block);
}
void operator delete[](void* block, std::size_t) noexcept {
    SonalithBench::Allocations::countedFree(block);
}
void operator delete(void* block, const std::nothrow_t&) noexcept {
    SonalithBench::Allocations::countedFree(block);
}
void operator delete[](void* block, const std::nothrow_t&) noexcept {
    SonalithBench::Allocations::countedFree(block);
}

// The library maps its large blocks itself (the C heap's own mappings do not
// come through here), so anonymous mappings count too, by whole pages.
extern "C" __attribute__((visibility("default"))) void* mmap(void* address, std::size_t length,
                                                             int protection, int flags, int file,
                                                             off_t offset) noexcept {
    using Map = void* (*)(void*, std::size_t, int, int, int, off_t);
    // Finds the definition this one hides; calling mmap by name here would recurse.
    static const Map next = reinterpret_cast<Map>(dlsym(RTLD_NEXT, "mmap"));
    void* mapped = next(address, length, protection, flags, file, offset);
    if (mapped != MAP_FAILED && (flags & MAP_ANONYMOUS) &&
        SonalithBench::Allocations::counting.load(std::memory_order_relaxed)) {
        SonalithBench::Allocations::count(SonalithBench::Allocations::pages(length));
    }
    return mapped;
}

extern "C" __attribute__((visibility("default"))) int munmap(void* address,
                                                             std::size_t length) noexcept {
    using Unmap = int (*)(void*, std::size_t);
    static const Unmap next = reinterpret_cast<Unmap>(dlsym(RTLD_NEXT, "munmap"));
    if (SonalithBench::Allocations::counting.load(std::memory_order_relaxed))
        SonalithBench::Allocations::count(-SonalithBench::Allocations::pages(length));
    return next(address, length);
}
