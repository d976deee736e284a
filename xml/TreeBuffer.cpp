#include "TreeBuffer.h"

#include "Classify.h"
#include "Scan.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>

namespace Vesk::detail {

namespace {

char* allocateBlock(std::size_t size) {
    return static_cast<char*>(allocateLarge(size));
}

// The least front part: a document block always has room for a record and
// the copies' slack before its document.
constexpr std::size_t kMinimumFront = 4096;
// How much more than its estimate a tree is given.
constexpr double kMargin = 1.0625;
// The most tree a byte of a document is given room for: 4 bytes of record and
// copy for a byte of document is more than any tuning file needs.
constexpr double kMostPerByte = 4;

// Set bits, by halves (no popcount instruction is assumed: it is a call
// without one).
std::size_t popcount(std::uint64_t x) {
    x -= (x >> 1) & 0x5555555555555555u;
    x = (x & 0x3333333333333333u) + ((x >> 2) & 0x3333333333333333u);
    x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0Fu;
    return static_cast<std::size_t>((x * 0x0101010101010101u) >> 56);
}

}  // namespace

// A tuning file's tree takes about its document's size (the records and
// copies of names and values, less the white space and close tags), so the
// first block rarely needs to grow; what of it is never written is never
// touched either.
TreeBuffer::TreeBuffer(const char* begin, std::size_t size)
    : begin_(begin), size_(size), inDocument_(false) {
    const std::size_t blockSize = size / 2 * 3 + 256 + kSlack;
    block_.reset(allocateBlock(blockSize));
    end_ = block_.get() + blockSize;
    start_ = {block_.get(), end_ - kSlack};
}

TreeBuffer::TreeBuffer(ByteBlock& document) noexcept
    : begin_(document.data()), size_(document.size()), inDocument_(true) {
    const std::size_t front = document.front();
    block_.reset(document.take());
    end_ = block_.get() + front + size_;
    // Up to the document, until the reader has passed some of it.
    start_ = {block_.get(), block_.get() + (front > kSlack ? front - kSlack : 0)};
}

// Per byte of the sample: an element makes a record of 16 bytes and a NUL, an
// attribute (two quotes) a record of 4 and two NULs; names, values and texts
// are copied, white space, markup and close tags are not. Comments and
// declarations count as elements and copies: an estimate on the safe side.
// The sample is counted in whole blocks, with the reader's own classifier.
std::size_t TreeBuffer::frontFor(std::string_view sample, std::size_t size) {
    constexpr std::size_t kWindow = MaskRows::kBlocks;
    const std::size_t blocks = sample.size() / 64;
    if (blocks == 0)
        return kMinimumFront + size;
    const ClassifyBlocks classify = bestClassifier();
    MaskRows masks;
    std::size_t lt = 0, closing = 0, closeNames = 0, quotes = 0, dropped = 0;
    std::uint64_t carry = 0;  // a '<' that ended the block before
    for (std::size_t first = 0; first < blocks; first += kWindow) {
        const std::size_t count = std::min(kWindow, blocks - first);
        classify(sample.data() + first * 64, count, masks, 0);
        for (std::size_t i = 0; i != count; ++i) {
            const auto m = [&masks, i](Mask kind) { return masks.row[kind][i]; };
            const std::uint64_t quote = m(kDoubleQuote) | m(kSingleQuote);
            // '/' and '>': the ends that are in both name masks and are not space.
            const std::uint64_t slashOrGt =
                m(kTagNameOrPrefixEnd) & m(kAttributeNameEnd) & ~m(kSpace);
            const std::uint64_t droppedBits = m(kAttributeNameEnd) | m(kLt) | quote;
            lt += popcount(m(kLt));
            // Close tags: a '/' after a '<' (or a '>': "<>"), whose name runs
            // to the next '/' or '>' (or the block's end) and is not copied.
            for (std::uint64_t close = ((m(kLt) << 1) | carry) & slashOrGt; close;
                 close &= close - 1) {
                const std::size_t at = lowestBit(close);
                const std::uint64_t from = at == 63 ? 0 : ~std::uint64_t(0) << (at + 1);
                const std::uint64_t ends = slashOrGt & from;
                const std::uint64_t before = ends ? (ends & (~ends + 1)) - 1 : ~std::uint64_t(0);
                closeNames += popcount(from & before & ~droppedBits);
                ++closing;
            }
            quotes += popcount(quote);
            dropped += popcount(droppedBits);
            carry = m(kLt) >> 63;
        }
    }
    const std::size_t counted = blocks * 64;
    const std::size_t elements = lt - std::min(lt, closing);
    // Close names are bytes that count neither as dropped nor twice.
    const std::size_t tree = 17 * elements + 3 * quotes + (counted - dropped - closeNames);
    // The sample's tree for the whole document, and a little more; no more
    // than kMostPerByte a byte, past which a tree moves to a block of its own.
    const double perByte =
        std::min(static_cast<double>(tree) / static_cast<double>(counted) * kMargin, kMostPerByte);
    const double front = (perByte - 1) * static_cast<double>(size);
    return kMinimumFront + (front > 0 ? static_cast<std::size_t>(front) : 0);
}

Output TreeBuffer::grow(Output out, std::size_t n, const char* unread) {
    const auto used = static_cast<std::size_t>(out.cursor - block_.get());
    if (inDocument_) {
        // The bytes that the reader has passed since the limit was set are free.
        const auto free = static_cast<std::size_t>(unread - block_.get());
        if (free >= used + kSlack + n)
            return {out.cursor, block_.get() + free - kSlack};
    }
    // A block of its own, sized for the whole tree from what the document has
    // given so far, and at least a quarter larger than the last.
    const auto read = static_cast<std::size_t>(unread - begin_);
    const double whole = read ? static_cast<double>(used) * static_cast<double>(size_) /
                                    static_cast<double>(read) * 1.125
                              : 0;
    const auto capacity = inDocument_ ? used : static_cast<std::size_t>(end_ - block_.get());
    std::size_t size = std::max(capacity / 4 * 5, used + n + kSlack + 4096);
    if (whole > static_cast<double>(size))
        size = static_cast<std::size_t>(whole);
    std::unique_ptr<char, Free> grown(allocateBlock(size));
    std::memcpy(grown.get(), block_.get(), used);
    if (inDocument_) {
        // The reader still reads the rest of the document there.
        document_ = std::move(block_);
        inDocument_ = false;
    }
    block_ = std::move(grown);
    end_ = block_.get() + size;
    return {block_.get() + used, end_ - kSlack};
}

char* TreeBuffer::take(const Output& out) {
    // What the tree left of the document's block goes back to the system when
    // the estimate missed by much: only then is it worth the page faults of
    // the memory's next use, which a host opening files in turn pays.
    constexpr std::size_t kWorthReleasing = std::size_t(256) << 10;
    char* const unused = out.cursor + kSlack;
    if (inDocument_ && unused < end_) {
        const auto left = static_cast<std::size_t>(end_ - unused);
        const auto whole = static_cast<std::size_t>(end_ - block_.get());
        if (left >= kWorthReleasing && left >= whole / 8)
            releasePages(unused, end_);
    }
    return block_.release();
}

void TreeBuffer::release(const void* first) noexcept {
    ::operator delete(const_cast<void*>(first));
}

}  // namespace Vesk::detail
