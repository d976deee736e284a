#include "ConstantTable.h"

#include <cstdint>
#include <cstring>
#include <stdexcept>

#include "XmlElement.h"

namespace Sonalith {

bool ByteOrder::operator()(std::string_view a, std::string_view b) const noexcept {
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

void buildConstantTable(const Vesk::XmlElement& root, ConstantTable& table) {
    const Vesk::XmlElement* constants = root.findChild("constant");
    if (!constants)
        return;
    for (const Vesk::XmlElement& constant : constants->children()) {
        std::string_view key = constant.name();
        const Vesk::XmlAttribute* value = constant.findAttribute("target");
        if (!value)
            value = constant.findAttribute("gain");
        if (!value) {
            key = "frequency";
            value = constant.findAttribute("fs_48000");
            if (!value)
                continue;
        }
        // Constants are usually written in order: the end is then the place.
        table.insert_or_assign(table.end(), std::string(key), std::string(value->value()));
    }
}

const std::string& lookupConstant(const ConstantTable& table, std::string_view key) {
    const auto found = table.find(key);
    if (found == table.end())
        throw std::out_of_range("no constant named " + std::string(key));
    return found->second;
}

}  // namespace Sonalith
