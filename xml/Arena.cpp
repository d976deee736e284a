#include "Arena.h"

#include <algorithm>
#include <new>

#include "LargeBlocks.h"

namespace Vesk::detail {

// A tree takes about twice its document's size, so the first block of a small
// document holds all of its tree.
Arena::Arena(std::size_t sizeHint)
    : nextBlock_(std::clamp<std::size_t>(sizeHint / 4 * 9, 4096, kMaxBlock)) {}

void* Arena::allocateSlow(std::size_t size) {
    // A request much larger than a block gets a block of its own, so the rest of
    // the current block is not wasted; the very first request always opens the
    // first block, where freeFromFirst expects it.
    const bool dedicated = head_ && size > nextBlock_ / 4;
    const std::size_t blockSize = std::max(size, dedicated ? size : nextBlock_) + kHeader;
    auto* block = static_cast<Block*>(mapLargeBlock(blockSize));
    if (block) {
        block->mapped = blockSize;
    } else {
        block = static_cast<Block*>(::operator new(blockSize));
        block->mapped = 0;
    }
    char* data = reinterpret_cast<char*>(block) + kHeader;
    if (!head_) {
        block->next = nullptr;
        head_ = block;
    } else {
        block->next = head_->next;
        head_->next = block;
    }
    if (dedicated)
        return data;
    cursor_ = data + size;
    limit_ = reinterpret_cast<char*>(block) + blockSize;
    nextBlock_ = std::min(nextBlock_ * 2, kMaxBlock);
    return data;
}

void Arena::freeBlocks(Block* head) noexcept {
    while (head) {
        Block* next = head->next;
        if (head->mapped) {
            unmapLargeBlock(head, head->mapped);
        } else {
            ::operator delete(head);
        }
        head = next;
    }
}

void Arena::freeFromFirst(const void* first) noexcept {
    if (!first)
        return;
    freeBlocks(
        reinterpret_cast<Block*>(const_cast<char*>(static_cast<const char*>(first)) - kHeader));
}

}  // namespace Vesk::detail
