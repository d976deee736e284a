#include "ConstantTable.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <stdexcept>

#include "ConstantDefinitions.h"
#include "XmlElement.h"

namespace Sonalith {

namespace {

// Byte-wise order (as unsigned bytes, a prefix first), eight bytes at a time:
// names of constants tend to share long prefixes. Below zero when a comes
// first, zero when they are equal.
int compare(std::string_view a, std::string_view b) noexcept {
    const std::size_t common = a.size() < b.size() ? a.size() : b.size();
    std::size_t i = 0;
#if defined(__GNUC__) && defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    for (; i + 8 <= common; i += 8) {
        std::uint64_t x, y;
        std::memcpy(&x, a.data() + i, 8);
        std::memcpy(&y, b.data() + i, 8);
        if (x != y)  // the first differing byte decides: make it the most significant
            return __builtin_bswap64(x) < __builtin_bswap64(y) ? -1 : 1;
    }
#endif
    for (; i < common; ++i) {
        if (a[i] != b[i])
            return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[i]) ? -1 : 1;
    }
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

bool entryBefore(const ConstantTable::value_type& entry, std::string_view key) {
    return compare(entry.first, key) < 0;
}

// Sorts by insertion while that takes at most budget moves, which is all it
// takes for pairs that came nearly in order; true when they are sorted. Stops
// early with every pair still there, to be sorted another way.
template <class T>
bool sortByInsertion(std::vector<T>& items, std::size_t budget) {
    for (std::size_t i = 1; i < items.size(); ++i) {
        if (!(items[i] < items[i - 1]))
            continue;
        const T item = items[i];
        std::size_t j = i;
        for (; j > 0 && item < items[j - 1] && budget > 0; --j, --budget)
            items[j] = items[j - 1];
        items[j] = item;
        if (budget == 0)
            return false;
    }
    return true;
}

// Past this many slots from its own a key makes the index give way to halving:
// random names at half load come nowhere near it.
constexpr std::size_t kLongestProbe = 64;

}  // namespace

namespace detail {

void throwNoConstant(std::string_view key) {
    throw std::out_of_range("no constant named " + std::string(key));
}

}  // namespace detail

struct ConstantTable::Pending {
    std::string_view key;
    std::string_view value;
    std::size_t order;

    // By key, then by arrival.
    bool operator<(const Pending& o) const {
        const int byKey = compare(key, o.key);
        return byKey < 0 || (byKey == 0 && order < o.order);
    }
};

ConstantTable::ConstantTable(std::initializer_list<value_type> entries) {
    std::vector<Pending> pending;
    pending.reserve(entries.size());
    for (const value_type& entry : entries)
        pending.push_back({entry.first, entry.second, pending.size()});
    assign(pending, false);
}

void ConstantTable::assign(std::vector<Pending>& pending, bool lastWins) {
    // Constants tend to come in order, or nearly: insertion then does it at
    // once. Pairs in no order at all go to std::sort, which stays n log n where
    // insertion would be quadratic.
    if (!sortByInsertion(pending, 4 * pending.size()))
        std::sort(pending.begin(), pending.end());
    std::vector<value_type> entries;
    entries.reserve(pending.size());
    for (auto run = pending.begin(); run != pending.end();) {
        auto next = run + 1;
        while (next != pending.end() && bytes::equal(run->key, next->key))
            ++next;
        const Pending& kept = lastWins ? next[-1] : *run;
        entries.emplace_back(std::string(kept.key), std::string(kept.value));
        run = next;
    }
    entries_.swap(entries);
    index();
}

void ConstantTable::index() {
    // Until the new index is whole, lookups search by halving: the table stays
    // usable when memory runs out here.
    slots_.clear();
    longestProbe_ = 0;
    if (entries_.empty() || entries_.size() >= std::numeric_limits<std::uint32_t>::max())
        return;
    std::size_t count = 16;
    while (count < 2 * entries_.size())
        count *= 2;
    std::vector<std::uint32_t> slots(count, 0);
    std::size_t longest = 0;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        std::size_t slot = bytes::hash(entries_[i].first) & (count - 1);
        std::size_t probe = 0;
        for (; slots[slot] != 0; ++probe, slot = (slot + 1) & (count - 1)) {
            if (probe == kLongestProbe)
                return;
        }
        slots[slot] = static_cast<std::uint32_t>(i + 1);
        longest = std::max(longest, probe);
    }
    slots_.swap(slots);
    longestProbe_ = longest;
}

ConstantTable::const_iterator ConstantTable::search(std::string_view key) const {
    const auto found = std::lower_bound(begin(), end(), key, entryBefore);
    return found != end() && found->first == key ? found : end();
}

void ConstantTable::insert_or_assign(std::string_view key, std::string_view value) {
    const auto at = std::lower_bound(entries_.begin(), entries_.end(), key, entryBefore);
    if (at != entries_.end() && at->first == key) {
        at->second.assign(value.data(), value.size());
        return;
    }
    entries_.emplace(at, std::string(key), std::string(value));
    index();
}

void buildConstantTable(const Vesk::XmlElement& root, ConstantTable& table) {
    const Vesk::XmlElement* constants = constantSection(root);
    if (!constants)
        return;
    // All pairs are gathered, the table's own first, and sorted once: one
    // insertion per pair would take time quadratic in the number of constants
    // of a file whose names do not come in order.
    std::vector<ConstantTable::Pending> pending;
    pending.reserve(table.size() + constants->childCount());
    for (const ConstantTable::value_type& entry : table)
        pending.push_back({entry.first, entry.second, pending.size()});
    forEachConstantDefinition(root, [&pending](const ConstantDefinition& definition) {
        if (definition.attribute)
            pending.push_back({definition.key, definition.attribute->value(), pending.size()});
    });
    table.assign(pending, true);
}

ConstantTable constantsOf(const Vesk::XmlElement& root) {
    ConstantTable table;
    buildConstantTable(root, table);
    return table;
}

std::vector<ConstantDefinition> constantDefinitions(const Vesk::XmlElement& root) {
    std::vector<ConstantDefinition> definitions;
    forEachConstantDefinition(
        root, [&definitions](const ConstantDefinition& d) { definitions.push_back(d); });
    return definitions;
}

}  // namespace Sonalith
