#include "Classify.h"

#include <cstring>
#include <initializer_list>

#if defined(__x86_64__) || defined(_M_X64)
#include <immintrin.h>
#define VESK_X86_64 1
#endif

namespace Vesk::detail {

namespace {

// The masks of one block from the comparisons of its bytes with each byte
// value that matters, given as masks of their own.
struct Hits {
    std::uint64_t space, slash, gt, colon, equals, lt, doubleQuote, singleQuote;
};

// Writes the masks of the block at its place in out.
void store(const Hits& h, MaskRows& out, std::size_t block) {
    const std::uint64_t ends = h.space | h.slash | h.gt;
    out.row[kTagNameOrPrefixEnd][block] = ends | h.colon;
    out.row[kAttributeNameEnd][block] = ends | h.equals;
    out.row[kLt][block] = h.lt;
    out.row[kDoubleQuote][block] = h.doubleQuote;
    out.row[kSingleQuote][block] = h.singleQuote;
    out.row[kSpace][block] = h.space;
}

void classifyPortable(const char* bytes, std::size_t count, MaskRows& out, std::size_t at) {
    for (std::size_t block = at; block != at + count; ++block, bytes += 64) {
        Hits h{};
        for (unsigned i = 0; i != 64; ++i) {
            const char c = bytes[i];
            const std::uint64_t bit = std::uint64_t(1) << i;
            h.space |= (c == ' ' || c == '\t' || c == '\r' || c == '\n') ? bit : 0;
            h.slash |= c == '/' ? bit : 0;
            h.gt |= c == '>' ? bit : 0;
            h.colon |= c == ':' ? bit : 0;
            h.equals |= c == '=' ? bit : 0;
            h.lt |= c == '<' ? bit : 0;
            h.doubleQuote |= c == '"' ? bit : 0;
            h.singleQuote |= c == '\'' ? bit : 0;
        }
        store(h, out, block);
    }
}

#ifdef VESK_X86_64

// One comparison per byte value, 16 bytes at a time.
void classifySse2(const char* bytes, std::size_t count, MaskRows& out, std::size_t at) {
    for (std::size_t block = at; block != at + count; ++block, bytes += 64) {
        Hits h{};
        for (unsigned part = 0; part != 4; ++part) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 16 * part));
            const auto hits = [&](char c) {
                return static_cast<std::uint64_t>(static_cast<std::uint16_t>(
                           _mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8(c)))))
                       << (16 * part);
            };
            const __m128i white =
                _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8(' ')),
                                          _mm_cmpeq_epi8(v, _mm_set1_epi8('\t'))),
                             _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('\r')),
                                          _mm_cmpeq_epi8(v, _mm_set1_epi8('\n'))));
            h.space |=
                static_cast<std::uint64_t>(static_cast<std::uint16_t>(_mm_movemask_epi8(white)))
                << (16 * part);
            h.slash |= hits('/');
            h.gt |= hits('>');
            h.colon |= hits(':');
            h.equals |= hits('=');
            h.lt |= hits('<');
            h.doubleQuote |= hits('"');
            h.singleQuote |= hits('\'');
        }
        store(h, out, block);
    }
}

#define VESK_AVX2 __attribute__((target("avx2")))

VESK_AVX2 inline __m256i sameAvx2(__m256i v, char c) {
    return _mm256_cmpeq_epi8(v, _mm256_set1_epi8(c));
}

// The 32 bits of hits into half (0: the low half) of the 64-bit mask at field:
// no shifting and merging of halves, on a little-endian machine.
VESK_AVX2 inline void storeHalfAvx2(std::uint64_t& field, unsigned half, __m256i hits) {
    const auto bits = static_cast<std::uint32_t>(_mm256_movemask_epi8(hits));
    std::memcpy(reinterpret_cast<char*>(&field) + 4 * half, &bits, sizeof bits);
}

// The same 32 bytes at a time. White space in one lookup: the table gives,
// for each low half of a byte, the one white-space byte with that low half,
// so a byte is white space when the lookup of its low half gives the byte
// itself.
VESK_AVX2 void classifyAvx2(const char* bytes, std::size_t count, MaskRows& out, std::size_t at) {
    // -1 (0xFF) stands where no white-space byte has that low half: no byte
    // that looks it up can equal it (one of 0x80 or more looks up zero).
    constexpr char n = -1;
    const __m256i white =
        _mm256_setr_epi8(' ', n, n, n, n, n, n, n, n, '\t', '\n', n, n, '\r', n, n,  //
                         ' ', n, n, n, n, n, n, n, n, '\t', '\n', n, n, '\r', n, n);
    for (std::size_t block = at; block != at + count; ++block, bytes += 64) {
        const auto mask = [&out, block](Mask kind) -> std::uint64_t& {
            return out.row[kind][block];
        };
        for (unsigned half = 0; half != 2; ++half) {
            const __m256i v =
                _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes + 32 * half));
            const __m256i space = _mm256_cmpeq_epi8(_mm256_shuffle_epi8(white, v), v);
            const __m256i ends =
                _mm256_or_si256(space, _mm256_or_si256(sameAvx2(v, '/'), sameAvx2(v, '>')));
            storeHalfAvx2(mask(kTagNameOrPrefixEnd), half, _mm256_or_si256(ends, sameAvx2(v, ':')));
            storeHalfAvx2(mask(kAttributeNameEnd), half, _mm256_or_si256(ends, sameAvx2(v, '=')));
            storeHalfAvx2(mask(kLt), half, sameAvx2(v, '<'));
            storeHalfAvx2(mask(kDoubleQuote), half, sameAvx2(v, '"'));
            storeHalfAvx2(mask(kSingleQuote), half, sameAvx2(v, '\''));
            storeHalfAvx2(mask(kSpace), half, space);
        }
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
