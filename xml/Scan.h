// How the reader finds its next stop in a document: the masks of Classify.h,
// computed a window of blocks at a time as the reader moves forward, and
// searched by bit tricks. Each mask holds exactly the bytes where one kind of
// scan stops, so a search gives the first byte that a byte-by-byte loop would
// stop at, or the end, with a shift and a count of trailing zeros.
//
// The search's place (Cursor: the block it is in) is the caller's, kept in a
// local variable: the reader stores bytes into its tree
// between searches, and a byte store may alias any memory, so state kept in
// memory would be loaded again after every store.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "ByteSet.h"
#include "Classify.h"

#if defined(__GNUC__)
#define VESK_INLINE inline __attribute__((always_inline))
#else
#define VESK_INLINE inline
#endif

namespace Vesk::detail {

VESK_INLINE std::size_t lowestBit(std::uint64_t mask) {
#if defined(__GNUC__)
    return static_cast<std::size_t>(__builtin_ctzll(mask));
#else
    std::size_t i = 0;
    while (!(mask & 1u)) {
        mask >>= 1;
        ++i;
    }
    return i;
#endif
}

// What a search looks for: the bytes of one of the masks (the enumerators
// stand in the order of their rows), or any byte that is not white space.
enum class Stop {
    kTagNameOrPrefixEnd,
    kAttributeNameEnd,
    kLt,
    kDoubleQuote,
    kSingleQuote,
    kNotSpace,
};
static_assert(static_cast<unsigned>(Stop::kTagNameOrPrefixEnd) == kTagNameOrPrefixEnd &&
                  static_cast<unsigned>(Stop::kAttributeNameEnd) == kAttributeNameEnd &&
                  static_cast<unsigned>(Stop::kLt) == kLt &&
                  static_cast<unsigned>(Stop::kDoubleQuote) == kDoubleQuote &&
                  static_cast<unsigned>(Stop::kSingleQuote) == kSingleQuote &&
                  static_cast<unsigned>(Stop::kNotSpace) == kSpace,
              "a stop reads the row of its number");

class StructureIndex {
  public:
    static constexpr std::size_t kBlocks = MaskRows::kBlocks;  // blocks classified at once

    struct Cursor {
        std::uintptr_t block;        // the address of the block that masks describes
        const std::uint64_t* masks;  // the block's place in the first row
    };

    StructureIndex(const char* begin, const char* end, ClassifyBlocks classify)
        : begin_(begin), end_(end), classify_(classify) {}

    // An empty window at the document's start: the first search fills it (the
    // block lies before the document, so every position is past its end).
    Cursor start() const { return {reinterpret_cast<std::uintptr_t>(begin_) - 64, rows_.row[0]}; }

    // The first byte at or after p that stops a search for kStop; end (of the
    // document) when there is none. p lies in [begin, end].
    template <Stop kStop>
    VESK_INLINE const char* find(Cursor& cursor, const char* end, const char* p) {
        for (;;) {
            auto offset =
                static_cast<std::size_t>(reinterpret_cast<std::uintptr_t>(p) - cursor.block);
            if (offset >= 64) {
                if (p >= end)
                    return end;
                enter(cursor, p);
                offset =
                    static_cast<std::size_t>(reinterpret_cast<std::uintptr_t>(p) - cursor.block);
            }
            // Bytes past the end of the document stop every search (see refill),
            // so a hit lies at the end at the latest.
            const std::uint64_t mask = select<kStop>(cursor.masks) >> offset;
            if (mask)
                return p + lowestBit(mask);
            p += 64 - offset;
        }
    }

    // The masks of the 64 bytes from base, a byte at most 7 before p, bit i
    // for byte base[i], for a reader that takes in a whole short construct at
    // once. The document holds at least kSpanReach bytes from p.
    static constexpr std::size_t kSpanReach = 80;
    struct Span {
        const char* base;
        std::uint64_t tagNameOrPrefixEnd;
        std::uint64_t attributeNameEnd;
        std::uint64_t lt;
        std::uint64_t doubleQuote;
        std::uint64_t space;
    };
    VESK_INLINE Span span(Cursor& cursor, const char* p) {
        if (p < windowStart_ || p + 64 > windowEnd_) {
            refill(p);
            // The masks the cursor pointed at now describe other blocks.
            enter(cursor, p);
        }
        // The masks of any 8 bytes on are one unaligned load of a row away;
        // base + 64 <= p + 64 <= windowEnd_, so the load stays in the row.
        const auto byte = static_cast<std::size_t>(p - windowStart_) / 8;
        const auto at = [this, byte](Mask kind) {
            std::uint64_t word;
            std::memcpy(&word, reinterpret_cast<const char*>(rows_.row[kind]) + byte, sizeof word);
            return word;
        };
        return {windowStart_ + byte * 8, at(kTagNameOrPrefixEnd),
                at(kAttributeNameEnd),   at(kLt),
                at(kDoubleQuote),        at(kSpace)};
    }

  private:
    template <Stop kStop>
    VESK_INLINE static std::uint64_t select(const std::uint64_t* masks) {
        const std::uint64_t mask = masks[static_cast<std::size_t>(kStop) * MaskRows::kStride];
        if constexpr (kStop == Stop::kNotSpace)
            return ~mask;
        else
            return mask;
    }

    // Moves the cursor to the block holding p, classifying a new window when p
    // lies outside the one it has.
    VESK_INLINE void enter(Cursor& cursor, const char* p) {
        if (p < windowStart_ || p >= windowEnd_)
            refill(p);
        const auto index = static_cast<std::size_t>(p - windowStart_) / 64;
        cursor.block = reinterpret_cast<std::uintptr_t>(windowStart_) + index * 64;
        cursor.masks = rows_.row[0] + index;
    }

    // Classifies the window of blocks that starts with the block holding p. The
    // document's last block, when partial, is classified from a padded copy,
    // every byte past the end marked to stop every search.
    void refill(const char* p);

    const char* const begin_;
    const char* const end_;
    const ClassifyBlocks classify_;
    const char* windowStart_ = begin_;  // the classified blocks: [windowStart_, windowEnd_)
    const char* windowEnd_ = begin_;
    MaskRows rows_ = {};
};

// The first occurrence of byte in [p, end), or end: for the reader's rare scans.
inline const char* findByte(const char* p, const char* end, char byte) {
    const void* hit =
        std::memchr(p, static_cast<unsigned char>(byte), static_cast<std::size_t>(end - p));
    return hit ? static_cast<const char*>(hit) : end;
}

// The first member of set in [p, end), or end.
inline const char* findAnyOf(const char* p, const char* end, const ByteSet& set) {
    while (p != end && !set.contains(*p))
        ++p;
    return p;
}

}  // namespace Vesk::detail
