#include "LargePages.h"

#include <cstdint>

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace Vesk::detail {

void adviseLargePages(void* block, std::size_t size) noexcept {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    constexpr std::size_t kMinimum = std::size_t(4) << 20;
    constexpr std::uintptr_t kLarge = std::uintptr_t(2) << 20;
    if (size < kMinimum)
        return;
    // Only the whole large pages inside the block: the memory around it is not ours.
    const auto start = reinterpret_cast<std::uintptr_t>(block);
    const std::uintptr_t first = (start + kLarge - 1) & ~(kLarge - 1);
    const std::uintptr_t last = (start + size) & ~(kLarge - 1);
    if (last > first)
        ::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);  // advice only
#else
    (void)block;
    (void)size;
#endif
}

}  // namespace Vesk::detail
