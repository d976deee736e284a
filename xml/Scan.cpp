/*
 * Fills the mask window that find and span search, restarting it at the block holding p.
 */
#include "Scan.h"

#include <initializer_list>

namespace Vesk::detail {

void StructureIndex::refill(const char* p) {
    // Blocks count from begin_, not from aligned addresses: offset 130 starts the window at 128.
    const char* const start = begin_ + static_cast<std::size_t>(p - begin_) / 64 * 64;
    const auto left = static_cast<std::size_t>(end_ - start);
    std::size_t whole = left / 64;
    if (whole > kBlocks)
        whole = kBlocks;
    classify_(start, whole, rows_, 0);
    std::size_t blocks = whole;
    if (whole < kBlocks && left % 64 != 0) {
        char last[64] = {};
        const std::size_t valid = left % 64;
        std::memcpy(last, start + whole * 64, valid);
        classify_(last, 1, rows_, whole);
        // valid is 1 to 63 here; 10, say, marks bits 10 to 63.
        const std::uint64_t past = ~std::uint64_t(0) << valid;
        for (Mask stop : {kTagNameOrPrefixEnd, kAttributeNameEnd, kLt, kDoubleQuote, kSingleQuote})
            rows_.row[stop][whole] |= past;
        // A kNotSpace search inverts this row, so clear bits stop it.
        rows_.row[kSpace][whole] &= ~past;
        ++blocks;
    }
    windowStart_ = start;
    windowEnd_ = start + blocks * 64;
}

}  // namespace Vesk::detail
