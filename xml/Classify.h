// Classifying a document's bytes 64 at a time into bit masks, the reader's
// index of where its scans stop. Bit i of a mask stands for byte i of the
// block; each mask holds exactly the bytes that end one kind of scan:
//
//   kTagNameOrPrefixEnd: tab CR LF space / > and :   (a start tag's name, or its prefix)
//   kAttributeNameEnd:   tab CR LF space = / >
//   kLt:                 <
//   kDoubleQuote, kSingleQuote
//   kSpace:              tab CR LF space
//
// The reader finds its next stop by counting trailing zeros in these masks
// rather than testing byte after byte, so the cost of a scan hardly depends on
// its length. The masks are computed in batches, apart from the walk, with
// vector instructions where the machine has them: SSE2 on every x86-64, AVX2
// where the processor says so at run time.
//
// The index has one layout, MaskRows: a row per kind, a block's mask at its
// block's place in each row. A search reads one word of a row; a reader that
// takes in a whole tag loads the masks of any 64 bytes from an 8-byte
// boundary with one unaligned load per row. That load, and the classifiers
// that store the two 32-bit halves of a mask apart, take the masks as bytes
// in memory order, so the index assumes a little-endian machine.
#pragma once

#include <cstddef>
#include <cstdint>

#if defined(__BYTE_ORDER__)
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__,
              "the reader's index reads masks as bytes in memory order");
#elif !defined(_WIN32)
#error "the reader's index needs a little-endian machine; say here how to check this compiler"
#endif
// Windows runs little-endian on every processor it supports.

namespace Vesk::detail {

// The kinds of mask, each the number of its row.
enum Mask : unsigned {
    kTagNameOrPrefixEnd,
    kAttributeNameEnd,
    kLt,
    kDoubleQuote,
    kSingleQuote,
    kSpace,
    kMasks
};

// A window of classified blocks: 4 KiB of document, whose masks stay in the
// first-level cache beside it.
struct MaskRows {
    static constexpr std::size_t kBlocks = 64;
    static constexpr std::size_t kStride = kBlocks;
    std::uint64_t row[kMasks][kStride];
};

// Classifies count blocks of 64 bytes from bytes (all readable) into out's
// places [at, at + count), at + count <= MaskRows::kBlocks.
using ClassifyBlocks = void (*)(const char* bytes, std::size_t count, MaskRows& out,
                                std::size_t at);

// The implementations: portable byte by byte, and the vector ones, which are
// null where this build or this processor has no such instructions.
enum class Classifier { kPortable, kSse2, kAvx2 };
ClassifyBlocks classifier(Classifier kind) noexcept;

// The fastest classifier this processor runs.
ClassifyBlocks bestClassifier() noexcept;

}  // namespace Vesk::detail
