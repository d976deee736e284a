#include "FailingAllocator.h"

#include <atomic>
#include <cstdlib>
#include <new>

#include "TextBlock.h"

namespace testing_alloc {

namespace {

std::atomic<std::int64_t> live{0};
std::atomic<std::int64_t> toFail{0};  // 0: nothing fails
std::atomic<std::int64_t> seen{0};
std::atomic<std::int64_t> failed{0};
std::atomic<std::size_t> largest{0};

// Counts an allocation of size bytes; false when this is the one to fail.
bool admit(std::size_t size) noexcept {
    if (toFail.load(std::memory_order_relaxed) != 0 &&
        seen.fetch_add(1, std::memory_order_relaxed) + 1 ==
            toFail.load(std::memory_order_relaxed)) {
        failed.fetch_add(1, std::memory_order_relaxed);
        return false;
    }
    std::size_t was = largest.load(std::memory_order_relaxed);
    while (size > was && !largest.compare_exchange_weak(was, size, std::memory_order_relaxed)) {
    }
    return true;
}

void* allocate(std::size_t size) noexcept {
    if (!admit(size))
        return nullptr;
    void* p = std::malloc(size ? size : 1);
    if (p)
        live.fetch_add(1, std::memory_order_relaxed);
    return p;
}

void release(void* p) noexcept {
    if (!p)
        return;
    live.fetch_sub(1, std::memory_order_relaxed);
    std::free(p);
}

}  // namespace

std::int64_t liveAllocations() {
    return live.load();
}

std::size_t largestAllocation() {
    return largest.load();
}

void resetLargest() {
    largest = 0;
}

void failAt(std::int64_t k) {
    seen = 0;
    failed = 0;
    toFail = k;
}

std::int64_t disarm() {
    toFail = 0;
    return failed.load();
}

}  // namespace testing_alloc

// The library's text blocks, in place of api/TextBlock.cpp, which this program
// then does not link: each allocation or resize counts and may fail like one of
// operator new.
namespace Sonalith {

char* allocateTextBlock(std::size_t size) noexcept {
    if (!testing_alloc::admit(size))
        return nullptr;
    void* p = std::calloc(size ? size : 1, 1);
    if (p)
        testing_alloc::live.fetch_add(1, std::memory_order_relaxed);
    return static_cast<char*>(p);
}

char* allocateUnfilledTextBlock(std::size_t size) noexcept {
    return static_cast<char*>(testing_alloc::allocate(size));
}

char* resizeTextBlock(char* block, std::size_t size) noexcept {
    if (!testing_alloc::admit(size))
        return nullptr;
    return static_cast<char*>(std::realloc(block, size ? size : 1));
}

void releaseTextBlock(char* block) noexcept {
    testing_alloc::release(block);
}

}  // namespace Sonalith

// The over-aligned forms are left to the runtime: nothing here allocates with
// an alignment above that of operator new.
void* operator new(std::size_t size) {
    if (void* p = testing_alloc::allocate(size))
        return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    if (void* p = testing_alloc::allocate(size))
        return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return testing_alloc::allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return testing_alloc::allocate(size);
}
void operator delete(void* p) noexcept {
    testing_alloc::release(p);
}
void operator delete[](void* p) noexcept {
    testing_alloc::release(p);
}
void operator delete(void* p, std::size_t) noexcept {
    testing_alloc::release(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    testing_alloc::release(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    testing_alloc::release(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    testing_alloc::release(p);
}
