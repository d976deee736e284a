// Bump allocation for one tree: memory comes in large blocks that are freed
// together, so building a tree makes few heap calls and destroying it costs one
// call per block, whatever its depth or number of nodes. Blocks come from the
// general heap, or as mappings of their own when large (LargeBlocks.h).
//
// The first allocation is placed right after the first block's header. A tree
// puts its root there, so the root alone is enough to find and free every block
// (freeFromFirst); release() hands the blocks over to that root.
#pragma once

#include <cstddef>

namespace Vesk::detail {

class Arena {
  public:
    // sizeHint (the document's size) scales the first block.
    explicit Arena(std::size_t sizeHint);
    ~Arena() { freeBlocks(head_); }
    Arena(const Arena&) = delete;
    Arena& operator=(const Arena&) = delete;

    // size must be a multiple of kAlignment. Raises std::bad_alloc.
    void* allocate(std::size_t size) {
        if (static_cast<std::size_t>(limit_ - cursor_) >= size) {
            void* p = cursor_;
            cursor_ += size;
            return p;
        }
        return allocateSlow(size);
    }

    // From now on the blocks belong to the first allocation's owner.
    void release() { head_ = nullptr; }

    // Frees all blocks of an arena, given its first allocation.
    static void freeFromFirst(const void* first) noexcept;

    static constexpr std::size_t kAlignment = 8;
    static constexpr std::size_t roundUp(std::size_t n) {
        return (n + kAlignment - 1) & ~(kAlignment - 1);
    }

  private:
    struct Block {
        Block* next;
        std::size_t mapped;  // the size of a block of its own mapping (LargeBlocks.h), else 0
    };
    static constexpr std::size_t kHeader = (sizeof(Block) + kAlignment - 1) & ~(kAlignment - 1);
    static constexpr std::size_t kMaxBlock = std::size_t(4) << 20;

    void* allocateSlow(std::size_t size);
    static void freeBlocks(Block* head) noexcept;

    Block* head_ = nullptr;  // the first block; the others follow it in a list
    char* cursor_ = nullptr;
    char* limit_ = nullptr;
    std::size_t nextBlock_;
};

}  // namespace Vesk::detail
