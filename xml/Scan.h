// The reader's inner loops over a byte range [p, end): each returns where it
// stopped, end when nothing stopped it. Kept inline and on plain pointers so that
// the hot loops hold their cursor in a register.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "ByteSet.h"

namespace Vesk::detail {

// The first occurrence of byte. Most runs are short (the white space between
// tags, an attribute value), so they are searched eight bytes at a time in line;
// only a run longer than that goes to memchr.
inline const char* findByte(const char* p, const char* end, char byte) {
#if defined(__GNUC__) && defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    constexpr std::uint64_t kOnes = 0x0101010101010101ull;
    constexpr std::uint64_t kHighs = 0x8080808080808080ull;
    const std::uint64_t pattern = kOnes * static_cast<unsigned char>(byte);
    const char* const inlineEnd = end - p > 64 ? p + 64 : end;
    while (inlineEnd - p >= 8) {
        std::uint64_t word;
        std::memcpy(&word, p, sizeof word);
        word ^= pattern;  // a zero byte where byte is
        // The lowest flagged byte is the first zero byte (borrows only run upwards).
        const std::uint64_t zero = (word - kOnes) & ~word & kHighs;
        if (zero)
            return p + (__builtin_ctzll(zero) >> 3);
        p += 8;
    }
    if (inlineEnd != end) {
        const void* hit =
            std::memchr(p, static_cast<unsigned char>(byte), static_cast<std::size_t>(end - p));
        return hit ? static_cast<const char*>(hit) : end;
    }
#else
    if (end - p > 16) {
        const void* hit =
            std::memchr(p, static_cast<unsigned char>(byte), static_cast<std::size_t>(end - p));
        return hit ? static_cast<const char*>(hit) : end;
    }
#endif
    while (p != end && *p != byte)
        ++p;
    return p;
}

// The first member of set.
inline const char* findAnyOf(const char* p, const char* end, const ByteSet& set) {
    while (p != end && !set.contains(*p))
        ++p;
    return p;
}

// The first byte that is not a member of set.
inline const char* skipAnyOf(const char* p, const char* end, const ByteSet& set) {
    while (p != end && set.contains(*p))
        ++p;
    return p;
}

// findAnyOf and skipAnyOf for a scan that is known to stop before end: a stop
// byte lies ahead. Four bytes are looked at per test of the loop.
inline const char* findAnyOfBounded(const char* p, const ByteSet& set) {
    for (;; p += 4) {
        if (set.contains(p[0]))
            return p;
        if (set.contains(p[1]))
            return p + 1;
        if (set.contains(p[2]))
            return p + 2;
        if (set.contains(p[3]))
            return p + 3;
    }
}

inline const char* skipAnyOfBounded(const char* p, const ByteSet& set) {
    for (;; p += 4) {
        if (!set.contains(p[0]))
            return p;
        if (!set.contains(p[1]))
            return p + 1;
        if (!set.contains(p[2]))
            return p + 2;
        if (!set.contains(p[3]))
            return p + 3;
    }
}

}  // namespace Vesk::detail
