// How the reader finds its next stop in a document: an index of the
// structural bytes (Classify.h), computed a window of blocks at a time as the
// reader moves forward, and searched by bit tricks. Each search names the kind
// of byte it looks at and a test that accepts the byte it wants; the index
// proposes candidates in order and the test confirms, so every search gives
// exactly the first byte that a byte-by-byte loop would stop at, or the end.
//
// The search's place (Cursor: the window, and the masks of the block it is in)
// is the caller's, kept in a local variable: the reader stores bytes into its
// tree between searches, and a byte store may alias any memory, so state kept
// in memory would be loaded again after every store. With the block's masks in
// registers, a search within the block is a shift and a count of trailing
// zeros.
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

VESK_INLINE unsigned lowestBit(std::uint64_t mask) {
#if defined(__GNUC__)
    return static_cast<unsigned>(__builtin_ctzll(mask));
#else
    unsigned i = 0;
    while (!(mask & 1u)) {
        mask >>= 1;
        ++i;
    }
    return i;
#endif
}

// Which bytes a search is offered.
enum class Candidates {
    kStructural,  // white space and < > " ' / = :
    kMarks,       // < > " ' / = : (structural, not white space)
    kNotSpace     // anything but white space
};

class StructureIndex {
  public:
    static constexpr std::size_t kBlocks = 16;  // blocks classified at once

    struct Cursor {
        const char* windowStart;  // the classified blocks: [windowStart, windowEnd)
        const char* windowEnd;
        std::uintptr_t block;  // the address of the block whose masks these are
        BlockMasks masks;
    };

    StructureIndex(const char* begin, const char* end, ClassifyBlocks classify)
        : begin_(begin), end_(end), classify_(classify) {}

    // An empty window at the document's start: the first search fills it (the
    // block lies before the document, so every position is past its end).
    Cursor start() const {
        return {begin_, begin_, reinterpret_cast<std::uintptr_t>(begin_) - 64, {}};
    }

    // The first byte at or after p of the given candidates that accept takes;
    // end (of the document) when there is none. p lies in [begin, end].
    template <Candidates kCandidates, class Accept>
    VESK_INLINE const char* find(Cursor& cursor, const char* end, const char* p, Accept accept) {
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
            std::uint64_t mask = select<kCandidates>(cursor.masks) >> offset;
            while (mask) {
                const char* const hit = p + lowestBit(mask);
                if (hit >= end)
                    return end;
                if (accept(*hit))
                    return hit;
                mask &= mask - 1;
            }
            p += 64 - offset;
        }
    }

  private:
    template <Candidates kCandidates>
    VESK_INLINE static std::uint64_t select(const BlockMasks& block) {
        if constexpr (kCandidates == Candidates::kStructural)
            return block.structural;
        else if constexpr (kCandidates == Candidates::kMarks)
            return block.structural & ~block.space;
        else
            return ~block.space;
    }

    // Moves the cursor to the block holding p, classifying a new window when p
    // lies outside the one it has.
    VESK_INLINE void enter(Cursor& cursor, const char* p) {
        if (p < cursor.windowStart || p >= cursor.windowEnd)
            refill(cursor, p);
        const auto index = static_cast<std::size_t>(p - cursor.windowStart) / 64;
        cursor.block = reinterpret_cast<std::uintptr_t>(cursor.windowStart) + index * 64;
        cursor.masks = masks_[index];
    }

    // Classifies the window of blocks that starts with the block holding p. The
    // document's last block, when partial, is classified from a padded copy,
    // every byte past the end marked as a candidate of every kind, so that
    // searches stop there.
    void refill(Cursor& cursor, const char* p);

    const char* const begin_;
    const char* const end_;
    const ClassifyBlocks classify_;
    BlockMasks masks_[kBlocks];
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
