// The word-wise byte helpers of the renderers, at every length around their
// word sizes: a load that overlaps wrongly, or runs one byte short or long,
// shows at one length and one position only.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>

#include "Bytes.h"

namespace {

namespace bytes = Sonalith::bytes;

constexpr std::size_t kLongest = 70;  // past every word path, into memcpy and memchr

// Distinct bytes at each position, none of them NUL.
std::string text(std::size_t n) {
    std::string s;
    for (std::size_t i = 0; i < n; ++i)
        s += static_cast<char>('A' + i % 50);
    return s;
}

TEST(Bytes, NulFoundAtEveryPositionAndCutThere) {
    for (std::size_t n = 0; n <= kLongest; ++n) {
        const std::string clean = text(n);
        EXPECT_FALSE(bytes::holdsNul(clean)) << n;
        EXPECT_EQ(bytes::untilNul(clean), clean) << n;
        for (std::size_t at = 0; at < n; ++at) {
            std::string s = clean;
            s[at] = '\0';
            EXPECT_TRUE(bytes::holdsNul(s)) << n << " at " << at;
            EXPECT_EQ(bytes::untilNul(s), clean.substr(0, at)) << n << " at " << at;
        }
        // A byte of 0x80 or 0x01 is no NUL, though both sit next to it in the word trick.
        std::string high(n, '\x80');
        std::string low(n, '\x01');
        EXPECT_FALSE(bytes::holdsNul(high)) << n;
        EXPECT_FALSE(bytes::holdsNul(low)) << n;
    }
}

TEST(Bytes, CopyWritesExactlyTheBytesAndReportsANul) {
    for (std::size_t n = 0; n <= kLongest; ++n) {
        for (std::size_t at = 0; at <= n; ++at) {  // at == n: no NUL
            std::string source = text(n);
            if (at < n)
                source[at] = '\0';
            std::string out(n + 16, '#');
            bool holdsNul = false;
            char* end = bytes::copy(&out[8], source, holdsNul);
            EXPECT_EQ(end, &out[8] + n) << n;
            EXPECT_EQ(out, std::string(8, '#') + source + std::string(8, '#')) << n << " at " << at;
            EXPECT_EQ(holdsNul, at < n) << n << " at " << at;
            bool kept = true;  // set stays set
            bytes::copy(&out[8], text(n), kept);
            EXPECT_TRUE(kept) << n;
        }
    }
}

TEST(Bytes, EqualSeesADifferenceAtEveryPosition) {
    for (std::size_t n = 0; n <= kLongest; ++n) {
        const std::string a = text(n);
        EXPECT_TRUE(bytes::equal(a, std::string(a))) << n;
        EXPECT_FALSE(bytes::equal(a, a + "x")) << n;
        EXPECT_FALSE(bytes::equal(a + "x", a)) << n;
        for (std::size_t at = 0; at < n; ++at) {
            std::string b = a;
            b[at] = static_cast<char>(b[at] ^ 0x80);
            EXPECT_FALSE(bytes::equal(a, b)) << n << " at " << at;
        }
    }
}

// Not a measure of quality, only that no byte and no length is left out of it.
TEST(Bytes, HashTakesInEveryByteAndTheLength) {
    for (std::size_t n = 0; n <= kLongest; ++n) {
        const std::string a = text(n);
        std::set<std::uint64_t> seen{bytes::hash(a)};
        for (std::size_t at = 0; at < n; ++at) {
            std::string b = a;
            b[at] = static_cast<char>(b[at] + 1);
            seen.insert(bytes::hash(b));
        }
        EXPECT_EQ(seen.size(), n + 1) << n;
        EXPECT_NE(bytes::hash(a), bytes::hash(a + '\0')) << n;
    }
}

}  // namespace
