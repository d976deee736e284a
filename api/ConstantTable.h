// The constants of a tuning file, by name: what "preset" references and the
// "frequency" line resolve through.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <string_view>

namespace Vesk {
class XmlElement;
}

namespace Sonalith {

// Byte-wise order (as unsigned bytes, a prefix first), the order of
// std::string's compare, with string views as keys too. Eight bytes are
// compared at a time in line: names of constants tend to share long prefixes,
// and a call to memcmp for each step of every lookup was most of a lookup.
struct ByteOrder {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const noexcept {
        const std::size_t common = a.size() < b.size() ? a.size() : b.size();
        std::size_t i = 0;
#if defined(__GNUC__) && defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
        for (; i + 8 <= common; i += 8) {
            std::uint64_t x, y;
            std::memcpy(&x, a.data() + i, 8);
            std::memcpy(&y, b.data() + i, 8);
            if (x != y)  // the first differing byte decides: make it the most significant
                return __builtin_bswap64(x) < __builtin_bswap64(y);
        }
#endif
        for (; i < common; ++i) {
            if (a[i] != b[i])
                return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[i]);
        }
        return a.size() < b.size();
    }
};

// Keys are unique and ordered byte-wise (as unsigned bytes, shorter first).
using ConstantTable = std::map<std::string, std::string, ByteOrder>;

// Reads the children of root's first "constant" child into table with
// insert-or-assign: a child's "target", else its "gain", under its own name;
// else its "fs_48000" under the key "frequency". A child with none of the three
// is skipped. No "constant" child leaves the table unchanged.
void buildConstantTable(const Vesk::XmlElement& root, ConstantTable& table);

// The value stored under key; raises std::out_of_range when there is none.
const std::string& lookupConstant(const ConstantTable& table, std::string_view key);

}  // namespace Sonalith
