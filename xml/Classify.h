// Classifying a document's bytes 64 at a time into bit masks, the reader's
// index of where its scans stop. Bit i of a mask stands for byte i of the
// block; each mask holds exactly the bytes that end one kind of scan:
//
//   tagNameEnd:       tab CR LF space / > and :   (a start tag's name, and its prefix)
//   attributeNameEnd: tab CR LF space = / >
//   lt:               <
//   doubleQuote, singleQuote
//   space:            tab CR LF space
//
// The reader finds its next stop by counting trailing zeros in these masks
// rather than testing byte after byte, so the cost of a scan hardly depends on
// its length. The masks are computed in batches, apart from the walk, with
// vector instructions where the machine has them: SSE2 on every x86-64, AVX2
// where the processor says so at run time.
#pragma once

#include <cstddef>
#include <cstdint>

namespace Vesk::detail {

struct BlockMasks {
    std::uint64_t tagNameEnd;
    std::uint64_t attributeNameEnd;
    std::uint64_t lt;
    std::uint64_t doubleQuote;
    std::uint64_t singleQuote;
    std::uint64_t space;
};

// Classifies count blocks of 64 bytes from bytes (all readable) into out.
using ClassifyBlocks = void (*)(const char* bytes, std::size_t count, BlockMasks* out);

// The implementations: portable byte by byte, and the vector ones, which are
// null where this build or this processor has no such instructions.
enum class Classifier { kPortable, kSse2, kAvx2 };
ClassifyBlocks classifier(Classifier kind) noexcept;

// The fastest classifier this processor runs.
ClassifyBlocks bestClassifier() noexcept;

}  // namespace Vesk::detail
