// The one block of memory that holds a tree while the reader writes it, and
// afterwards, owned by the tree's root. The block starts at an estimate from
// the document's size and grows by copying when a tree outgrows it, so the
// reader refers to what it has written by offsets, which survive the move.
// One block means one heap call to build a tree and one to free it, whatever
// its depth or number of nodes.
//
// Where the writing stands (Output) is the caller's, kept in a local variable
// for the reason Scan.h gives.
#pragma once

#include <cstddef>
#include <memory>

namespace Vesk::detail {

struct Output {
    char* cursor;  // where the next byte goes
    char* limit;   // reserve() promises bytes up to here, plus kSlack
};

class TreeBuffer {
  public:
    // documentSize scales the first block. Raises std::bad_alloc.
    explicit TreeBuffer(std::size_t documentSize);
    TreeBuffer(const TreeBuffer&) = delete;
    TreeBuffer& operator=(const TreeBuffer&) = delete;

    // Writes may run kSlack bytes past the limit: short copies store 16 bytes
    // at a time.
    static constexpr std::size_t kSlack = 16;

    Output start() const { return start_; }
    // The block's first byte: offsets are from here.
    char* base() const { return block_.get(); }

    // Makes room for n bytes at out.cursor: the block may move (offsets from
    // base() stay valid, pointers do not). Raises std::bad_alloc.
    static void reserve(TreeBuffer& buffer, Output& out, std::size_t n) {
        if (static_cast<std::size_t>(out.limit - out.cursor) < n)
            out = buffer.grow(out, n);
    }

    // Hands the block to what was written first: the root, which frees it
    // with release(root).
    char* take() { return block_.release(); }
    static void release(const void* first) noexcept;

  private:
    struct Free {
        void operator()(char* block) const noexcept { release(block); }
    };

    Output grow(Output out, std::size_t n);

    std::unique_ptr<char, Free> block_;
    Output start_;
};

}  // namespace Vesk::detail
