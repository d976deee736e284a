// Memory for the reader's large blocks (a document's bytes, a tree): from the
// heap, so that a host that opens files one after another reuses the same
// pages. Where the block is fresh memory that the system has not yet given
// pages to, it is advised for 2 MiB pages: one page fault then stands for 512,
// and faulting in fresh pages is most of what opening a large document costs
// beyond the parse. Memory the heap had used before is left as it is.
#pragma once

#include <cstddef>
#include <memory>

namespace Vesk::detail {

// operator new(size); raises std::bad_alloc. Freed with operator delete.
void* allocateLarge(std::size_t size);

struct FreeLarge {
    void operator()(char* block) const noexcept { ::operator delete(block); }
};

// Gives the system back the whole pages of [from, end), a part of a block that
// is not read again before the block is freed: the pages read as zeros if
// touched again. Does nothing where the system offers no such call.
void releasePages(char* from, char* end) noexcept;

// A document's bytes, read into a block of their own, after a front part of
// the block that they leave free: room for the tree that is built from them
// (TreeBuffer.h) to start in.
class ByteBlock {
  public:
    explicit ByteBlock(std::size_t front = 0) : front_(front) {}

    const char* data() const { return block_.get() + front_; }
    std::size_t size() const { return size_; }
    std::size_t front() const { return front_; }

    // Room for n more bytes after the first size(); grows by doubling, copying
    // what it holds. Raises std::bad_alloc. The first call makes the block
    // even for n = 0.
    char* extend(std::size_t n);
    // The first size bytes are the content.
    void resize(std::size_t size) { size_ = size; }

    // Hands the block over: its first byte, freed with FreeLarge.
    char* take() { return block_.release(); }

  private:
    std::unique_ptr<char, FreeLarge> block_;
    std::size_t front_;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;  // bytes after the front
};

}  // namespace Vesk::detail
