#include "Classify.h"

#include <initializer_list>

#if defined(__x86_64__) || defined(_M_X64)
#include <immintrin.h>
#define VESK_X86_64 1
#endif

namespace Vesk::detail {

namespace {

constexpr bool isSpace(unsigned char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

constexpr bool isStructural(unsigned char c) {
    return isSpace(c) || c == '<' || c == '>' || c == '"' || c == '\'' || c == '/' || c == '=' ||
           c == ':';
}

void classifyPortable(const char* bytes, std::size_t count, BlockMasks* out) {
    for (std::size_t block = 0; block != count; ++block, bytes += 64) {
        std::uint64_t structural = 0;
        std::uint64_t space = 0;
        for (unsigned i = 0; i != 64; ++i) {
            const auto c = static_cast<unsigned char>(bytes[i]);
            structural |= std::uint64_t(isStructural(c)) << i;
            space |= std::uint64_t(isSpace(c)) << i;
        }
        out[block] = {structural, space};
    }
}

#ifdef VESK_X86_64

// One comparison per byte value of the two sets, 16 bytes at a time.
void classifySse2(const char* bytes, std::size_t count, BlockMasks* out) {
    const auto same = [](__m128i v, char c) { return _mm_cmpeq_epi8(v, _mm_set1_epi8(c)); };
    for (std::size_t block = 0; block != count; ++block, bytes += 64) {
        std::uint64_t structural = 0;
        std::uint64_t space = 0;
        for (unsigned part = 0; part != 4; ++part) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 16 * part));
            const __m128i white = _mm_or_si128(_mm_or_si128(same(v, ' '), same(v, '\t')),
                                               _mm_or_si128(same(v, '\r'), same(v, '\n')));
            const __m128i marks =
                _mm_or_si128(_mm_or_si128(_mm_or_si128(same(v, '<'), same(v, '>')),
                                          _mm_or_si128(same(v, '"'), same(v, '\''))),
                             _mm_or_si128(_mm_or_si128(same(v, '/'), same(v, '=')), same(v, ':')));
            const auto shift = 16 * part;
            structural |= std::uint64_t(static_cast<std::uint16_t>(
                              _mm_movemask_epi8(_mm_or_si128(white, marks))))
                          << shift;
            space |= std::uint64_t(static_cast<std::uint16_t>(_mm_movemask_epi8(white))) << shift;
        }
        out[block] = {structural, space};
    }
}

// A lookup of each byte's low and high half in two 16-entry tables: their AND
// has a bit set for the members of a set, as in vectorised text scanners.
// Bit 1: tab, LF, CR; bit 2: space " ' /; bit 4: : < = >; bit 8: space.
__attribute__((target("avx2"))) void classifyAvx2(const char* bytes, std::size_t count,
                                                  BlockMasks* out) {
    const __m256i low = _mm256_setr_epi8(10, 0, 2, 0, 0, 0, 0, 2, 0, 1, 5, 0, 4, 5, 4, 2,  //
                                         10, 0, 2, 0, 0, 0, 0, 2, 0, 1, 5, 0, 4, 5, 4, 2);
    const __m256i high = _mm256_setr_epi8(1, 0, 10, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  //
                                          1, 0, 10, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    const __m256i nibble = _mm256_set1_epi8(0x0F);
    const __m256i white = _mm256_set1_epi8(9);
    const __m256i zero = _mm256_setzero_si256();
    for (std::size_t block = 0; block != count; ++block, bytes += 64) {
        std::uint64_t structural = 0;
        std::uint64_t space = 0;
        for (unsigned part = 0; part != 2; ++part) {
            const __m256i v =
                _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes + 32 * part));
            const __m256i classes = _mm256_and_si256(
                _mm256_shuffle_epi8(low, _mm256_and_si256(v, nibble)),
                _mm256_shuffle_epi8(high, _mm256_and_si256(_mm256_srli_epi16(v, 4), nibble)));
            const auto none =
                static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(classes, zero)));
            const auto notWhite = static_cast<std::uint32_t>(
                _mm256_movemask_epi8(_mm256_cmpeq_epi8(_mm256_and_si256(classes, white), zero)));
            const auto shift = 32 * part;
            structural |= std::uint64_t(~none) << shift;
            space |= std::uint64_t(~notWhite) << shift;
        }
        out[block] = {structural, space};
    }
}

#endif  // VESK_X86_64

}  // namespace

ClassifyBlocks classifier(Classifier kind) noexcept {
    switch (kind) {
        case Classifier::kPortable:
            return classifyPortable;
#ifdef VESK_X86_64
        case Classifier::kSse2:
            return classifySse2;
        case Classifier::kAvx2:
            __builtin_cpu_init();
            return __builtin_cpu_supports("avx2") ? classifyAvx2 : nullptr;
#else
        case Classifier::kSse2:
        case Classifier::kAvx2:
            return nullptr;
#endif
    }
    return nullptr;
}

ClassifyBlocks bestClassifier() noexcept {
    for (Classifier kind : {Classifier::kAvx2, Classifier::kSse2}) {
        if (ClassifyBlocks found = classifier(kind))
            return found;
    }
    return classifyPortable;
}

}  // namespace Vesk::detail
