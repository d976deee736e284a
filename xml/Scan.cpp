#include "Scan.h"

#include <initializer_list>

namespace Vesk::detail {

void StructureIndex::refill(const char* p) {
    const char* const start = begin_ + static_cast<std::size_t>(p - begin_) / 64 * 64;
    const auto left = static_cast<std::size_t>(end_ - start);
    std::size_t whole = left / 64;
    if (whole > kBlocks)
        whole = kBlocks;
    classify_(start, whole, masks_);
    std::size_t blocks = whole;
    if (whole < kBlocks && left % 64 != 0) {
        char last[64] = {};
        const std::size_t valid = left % 64;
        std::memcpy(last, start + whole * 64, valid);
        classify_(last, 1, masks_ + whole);
        const std::uint64_t past = ~std::uint64_t(0) << valid;
        BlockMasks& m = masks_[whole];
        for (std::uint64_t* stop :
             {&m.tagNameEnd, &m.attributeNameEnd, &m.lt, &m.doubleQuote, &m.singleQuote})
            *stop |= past;
        m.space &= ~past;
        ++blocks;
    }
    for (std::size_t i = 0; i != blocks; ++i) {
        rows_[kRowTagNameEnd][i] = masks_[i].tagNameEnd;
        rows_[kRowAttributeNameEnd][i] = masks_[i].attributeNameEnd;
        rows_[kRowLt][i] = masks_[i].lt;
        rows_[kRowDoubleQuote][i] = masks_[i].doubleQuote;
        rows_[kRowSpace][i] = masks_[i].space;
    }
    windowStart_ = start;
    windowEnd_ = start + blocks * 64;
}

}  // namespace Vesk::detail
