// Short byte strings, as the renderers meet them: names and values of a few to
// a few dozen bytes, whose lengths the tree knows. A call to memcpy or memchr
// for each of them cost more than the bytes; these take them a word at a time,
// with loads that overlap rather than run past either end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

// The renderers call these for every name and value: in line, or a call costs
// more than the bytes.
#if defined(__GNUC__)
#define SONALITH_HOT_INLINE inline __attribute__((always_inline))
#else
#define SONALITH_HOT_INLINE inline
#endif

namespace Sonalith::bytes {

namespace detail {

SONALITH_HOT_INLINE std::uint64_t load64(const char* p) {
    std::uint64_t w;
    std::memcpy(&w, p, 8);
    return w;
}
SONALITH_HOT_INLINE std::uint32_t load32(const char* p) {
    std::uint32_t w;
    std::memcpy(&w, p, 4);
    return w;
}
// Not zero exactly when the word holds a zero byte, whichever byte it is.
SONALITH_HOT_INLINE std::uint64_t zeroBytes(std::uint64_t w) {
    return (w - 0x0101010101010101u) & ~w & 0x8080808080808080u;
}
SONALITH_HOT_INLINE std::uint32_t zeroBytes(std::uint32_t w) {
    return (w - 0x01010101u) & ~w & 0x80808080u;
}

SONALITH_HOT_INLINE std::string_view cutAtNul(std::string_view text) {
    const void* nul = std::memchr(text.data(), 0, text.size());
    return nul ? text.substr(0,
                             static_cast<std::size_t>(static_cast<const char*>(nul) - text.data()))
               : text;
}

// The first and the last width bytes of n (width <= n <= 2 * width), which
// between them hold every byte of the n, in words.
template <std::size_t width>
struct Ends {
    char head[width];
    char tail[width];

    SONALITH_HOT_INLINE Ends(const char* p, std::size_t n) {
        std::memcpy(head, p, width);
        std::memcpy(tail, p + n - width, width);
    }
    SONALITH_HOT_INLINE bool holdNul() const { return (zeroIn(head) | zeroIn(tail)) != 0; }
    SONALITH_HOT_INLINE void store(char* out, std::size_t n) const {
        std::memcpy(out, head, width);
        std::memcpy(out + n - width, tail, width);
    }

  private:
    SONALITH_HOT_INLINE static std::uint64_t zeroIn(const char* word) {
        if constexpr (width == 4) {
            return zeroBytes(load32(word));
        } else {
            std::uint64_t zero = 0;
            for (std::size_t i = 0; i < width; i += 8)
                zero |= zeroBytes(load64(word + i));
            return zero;
        }
    }
};

// Up to three bytes, by the first, the middle and the last.
SONALITH_HOT_INLINE bool fewHoldNul(const char* p, std::size_t n) {
    return n > 0 && ((p[0] == 0) | (p[n / 2] == 0) | (p[n - 1] == 0));
}

}  // namespace detail

// Copies text to out and returns the end of the copy; sets holdsNul when text
// holds a NUL byte, and leaves it as it was otherwise.
SONALITH_HOT_INLINE char* copy(char* out, std::string_view text, bool& holdsNul) {
    const char* p = text.data();
    const std::size_t n = text.size();
    if (n > 32) {
        std::memcpy(out, p, n);
        holdsNul |= std::memchr(p, 0, n) != nullptr;
    } else if (n > 16) {
        const detail::Ends<16> ends(p, n);
        holdsNul |= ends.holdNul();
        ends.store(out, n);
    } else if (n >= 8) {
        const detail::Ends<8> ends(p, n);
        holdsNul |= ends.holdNul();
        ends.store(out, n);
    } else if (n >= 4) {
        const detail::Ends<4> ends(p, n);
        holdsNul |= ends.holdNul();
        ends.store(out, n);
    } else if (n > 0) {
        out[0] = p[0];
        out[n / 2] = p[n / 2];
        out[n - 1] = p[n - 1];
        holdsNul |= detail::fewHoldNul(p, n);
    }
    return out + n;
}

// Copies text, known to hold no NUL byte, to out; returns the end of the copy.
SONALITH_HOT_INLINE char* copy(char* out, std::string_view text) {
    bool ignored = false;
    return copy(out, text, ignored);
}

// Whether text holds a NUL byte.
SONALITH_HOT_INLINE bool holdsNul(std::string_view text) {
    const char* p = text.data();
    const std::size_t n = text.size();
    if (n > 32)
        return std::memchr(p, 0, n) != nullptr;
    if (n > 16)
        return detail::Ends<16>(p, n).holdNul();
    if (n >= 8)
        return detail::Ends<8>(p, n).holdNul();
    if (n >= 4)
        return detail::Ends<4>(p, n).holdNul();
    return detail::fewHoldNul(p, n);
}

// text up to its first NUL byte, or all of it: the host reads every returned
// text as a C string, so a name or value ends where it holds a NUL.
SONALITH_HOT_INLINE std::string_view untilNul(std::string_view text) {
    return holdsNul(text) ? detail::cutAtNul(text) : text;
}

// The same bytes: a and b of one length, compared in words. Dispatched on
// b's length, which is often a literal's.
SONALITH_HOT_INLINE bool equal(std::string_view a, std::string_view b) {
    const std::size_t n = b.size();
    if (a.size() != n)
        return false;
    const char* p = a.data();
    const char* q = b.data();
    using detail::load32;
    using detail::load64;
    if (n > 16)
        return std::memcmp(p, q, n) == 0;
    if (n >= 8)
        return ((load64(p) ^ load64(q)) | (load64(p + n - 8) ^ load64(q + n - 8))) == 0;
    if (n >= 4)
        return ((load32(p) ^ load32(q)) | (load32(p + n - 4) ^ load32(q + n - 4))) == 0;
    return n == 0 || (p[0] == q[0] && p[n / 2] == q[n / 2] && p[n - 1] == q[n - 1]);
}

namespace detail {

// Both halves of the 128-bit product, folded: every bit of a and b reaches
// every bit of the result. (Without 128-bit integers, a multiply and shifts.)
SONALITH_HOT_INLINE std::uint64_t fold(std::uint64_t a, std::uint64_t b) {
#ifdef __SIZEOF_INT128__
    __extension__ typedef unsigned __int128 Wide;
    const Wide product = Wide(a) * b;
    return static_cast<std::uint64_t>(product) ^ static_cast<std::uint64_t>(product >> 64);
#else
    std::uint64_t h = (a ^ (b >> 32)) * (b | 1);
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDu;
    return h ^ (h >> 33);
#endif
}

}  // namespace detail

// A hash of the bytes, sixteen at a time (most names take one step), for
// tables of a few hundred keys at most.
SONALITH_HOT_INLINE std::uint64_t hash(std::string_view text) {
    using detail::load32;
    using detail::load64;
    const char* p = text.data();
    const std::size_t n = text.size();
    constexpr std::uint64_t kFirst = 0xA0761D6478BD642Fu;
    constexpr std::uint64_t kSecond = 0xE7037ED1A0B428DBu;
    std::uint64_t h = n;
    std::uint64_t a;
    std::uint64_t b;
    if (n > 16) {
        std::size_t i = 0;
        for (; i + 16 < n; i += 16)
            h = detail::fold(load64(p + i) ^ kFirst, load64(p + i + 8) ^ kSecond ^ h);
        a = load64(p + n - 16);  // the last sixteen, overlapping the step before
        b = load64(p + n - 8);
    } else if (n >= 8) {
        a = load64(p);
        b = load64(p + n - 8);
    } else if (n >= 4) {
        a = load32(p);
        b = load32(p + n - 4);
    } else if (n > 0) {
        a = std::uint64_t(static_cast<unsigned char>(p[0])) << 16 |
            std::uint64_t(static_cast<unsigned char>(p[n / 2])) << 8 |
            static_cast<unsigned char>(p[n - 1]);
        b = 0;
    } else {
        a = 0;
        b = 0;
    }
    return detail::fold(a ^ kFirst, b ^ kSecond ^ h);
}

}  // namespace Sonalith::bytes
