#include "LargeBlocks.h"

#include <cstdint>

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace Vesk::detail {

#if defined(__linux__) && defined(MADV_HUGEPAGE)

void* mapLargeBlock(std::size_t size) noexcept {
    constexpr std::size_t kMinimum = std::size_t(4) << 20;
    constexpr std::uintptr_t kLargePage = std::uintptr_t(2) << 20;
    constexpr std::uintptr_t kPage = 4096;
    if (size < kMinimum)
        return nullptr;
    // Map a large page more than needed and keep the part that starts on a large
    // page boundary, so that the whole block can be large pages.
    const std::size_t padded = size + kLargePage;
    void* mapped =
        ::mmap(nullptr, padded, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        return nullptr;
    const auto start = reinterpret_cast<std::uintptr_t>(mapped);
    const std::uintptr_t first = (start + kLargePage - 1) & ~(kLargePage - 1);
    const std::uintptr_t end = (first + size + kPage - 1) & ~(kPage - 1);
    if (first != start)
        ::munmap(mapped, first - start);
    if (start + padded > end)
        ::munmap(reinterpret_cast<void*>(end), start + padded - end);
    // The advice may be refused, which costs nothing but the speed.
    const std::uintptr_t last = (first + size) & ~(kLargePage - 1);
    ::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
    return reinterpret_cast<void*>(first);
}

void unmapLargeBlock(void* block, std::size_t size) noexcept {
    ::munmap(block, size);
}

#else

void* mapLargeBlock(std::size_t) noexcept {
    return nullptr;
}

void unmapLargeBlock(void*, std::size_t) noexcept {}

#endif

}  // namespace Vesk::detail
