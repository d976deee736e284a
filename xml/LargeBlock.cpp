#include "LargeBlock.h"

#include <cstdint>
#include <cstring>
#include <new>

#ifdef __linux__
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace Vesk::detail {

namespace {

#if defined(__linux__) && defined(MADV_HUGEPAGE)
void adviseIfFresh(void* block, std::size_t size) {
    constexpr std::size_t kMinimum = std::size_t(4) << 20;
    constexpr std::uintptr_t kLargePage = std::uintptr_t(2) << 20;
    if (size < kMinimum)
        return;
    const auto start = reinterpret_cast<std::uintptr_t>(block);
    const std::uintptr_t first = (start + kLargePage - 1) & ~(kLargePage - 1);
    const std::uintptr_t last = (start + size) & ~(kLargePage - 1);
    if (last <= first)
        return;
    // The advice is only for pages the system has yet to give: a block in
    // memory the heap used before is resident already and keeps its pages.
    unsigned char resident = 0;
    if (::mincore(reinterpret_cast<void*>(first), 1, &resident) != 0 || (resident & 1))
        return;
    // The advice may be refused, which costs nothing but the speed.
    ::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
}
#else
void adviseIfFresh(void*, std::size_t) {}
#endif

}  // namespace

void* allocateLarge(std::size_t size) {
    void* const block = ::operator new(size);
    adviseIfFresh(block, size);
    return block;
}

void releasePages(char* from, char* end) noexcept {
#if defined(__linux__) && defined(MADV_DONTNEED)
    const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    const std::uintptr_t first = (reinterpret_cast<std::uintptr_t>(from) + page - 1) & ~(page - 1);
    const std::uintptr_t last = reinterpret_cast<std::uintptr_t>(end) & ~(page - 1);
    // Refused advice costs nothing but the memory.
    if (first < last)
        ::madvise(reinterpret_cast<void*>(first), last - first, MADV_DONTNEED);
#else
    (void)from, (void)end;
#endif
}

char* ByteBlock::extend(std::size_t n) {
    if (!block_ || capacity_ - size_ < n) {
        std::size_t capacity = capacity_ * 2;
        if (capacity < size_ + n)
            capacity = size_ + n;
        std::unique_ptr<char, FreeLarge> grown(
            static_cast<char*>(allocateLarge(front_ + capacity)));
        if (size_)
            std::memcpy(grown.get() + front_, block_.get() + front_, size_);
        block_ = std::move(grown);
        capacity_ = capacity;
    }
    return block_.get() + front_ + size_;
}

}  // namespace Vesk::detail
