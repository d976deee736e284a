// The one block of memory that holds a tree while the reader writes it, and
// afterwards, owned by the tree's root. The reader refers to what it has
// written by offsets, which survive the block's moves. One block means one
// heap call to free a tree, whatever its depth or number of nodes.
//
// The block is either a block of its own, started at an estimate from the
// document's size, or the document's own block (ByteBlock): the tree is then
// written from the block's start, through the free front part and over the
// bytes that the reader has passed, so that the file's memory becomes the
// tree's and a document and its tree take hardly more than the larger of the
// two. Either block grows by moving to a new one when the tree outgrows it; the
// document's block stays until the reading ends.
//
// Where the writing stands (Output) is the caller's, kept in a local variable
// for the reason Scan.h gives.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

#include "LargeBlock.h"

namespace Vesk::detail {

struct Output {
    char* cursor;  // where the next byte goes
    char* limit;   // reserve() promises bytes up to here, plus kSlack
};

class TreeBuffer {
  public:
    // A block of its own for the tree of the document [begin, begin + size).
    // Raises std::bad_alloc.
    TreeBuffer(const char* begin, std::size_t size);
    // The document's own block, taken over from document.
    explicit TreeBuffer(ByteBlock& document) noexcept;
    TreeBuffer(const TreeBuffer&) = delete;
    TreeBuffer& operator=(const TreeBuffer&) = delete;

    // Writes may run kSlack bytes past the limit: short copies store 16 bytes
    // at a time.
    static constexpr std::size_t kSlack = 16;

    // The front part that a document block starting with sample needs for
    // its tree (StringUtil::readFileBlock), from a count of what makes
    // records and copies in the sample: a little more than the tree is
    // likely to outgrow the document by. Without a whole block of sample,
    // the document's size again.
    static std::size_t frontFor(std::string_view sample, std::size_t size);

    Output start() const { return start_; }
    // The block's first byte: offsets are from here.
    char* base() const { return block_.get(); }

    // Makes room for n bytes at out.cursor: the block may move (offsets from
    // base() stay valid, pointers do not). unread is the first byte of the
    // document that the reader still needs: writing in the document's block
    // stops before it. Raises std::bad_alloc.
    static void reserve(TreeBuffer& buffer, Output& out, std::size_t n, const char* unread) {
        if (static_cast<std::size_t>(out.limit - out.cursor) < n)
            out = buffer.grow(out, n, unread);
    }

    // Hands the block to what was written first: the root, which frees it
    // with release(root). end is where the writing stopped.
    char* take(const Output& out);
    static void release(const void* first) noexcept;

  private:
    struct Free {
        void operator()(char* block) const noexcept { release(block); }
    };

    Output grow(Output out, std::size_t n, const char* unread);

    std::unique_ptr<char, Free> block_;
    std::unique_ptr<char, Free> document_;  // the document's block, once the tree has left it
    const char* const begin_;               // the document
    const std::size_t size_;
    char* end_;  // of the block
    bool inDocument_;
    Output start_;
};

}  // namespace Vesk::detail
