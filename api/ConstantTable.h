// The constants of a tuning file, by name: what "preset" references and the
// "frequency" line resolve through.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Bytes.h"

namespace Vesk {
class XmlElement;
}

namespace Sonalith {

// Constant name to value, keys unique and ordered byte-wise (as unsigned bytes,
// a prefix first), the order of std::string's compare. A table is filled once
// per call and then only read, mostly a few dozen to a few hundred constants,
// each looked up many times: one sorted array, for the order, with an index of
// hashed slots beside it for the lookups. A file whose keys crowd the slots
// (one made to) goes without the index, and its lookups search the array by
// halving.
class ConstantTable {
  public:
    using value_type = std::pair<std::string, std::string>;
    using const_iterator = std::vector<value_type>::const_iterator;
    using iterator = const_iterator;  // read-only: the order is the table's to keep

    ConstantTable() = default;
    // As a map would take them: of two pairs with one key the first is kept.
    ConstantTable(std::initializer_list<value_type> entries);

    const_iterator begin() const { return entries_.begin(); }
    const_iterator end() const { return entries_.end(); }
    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }

    // The entry of key, or end().
    SONALITH_HOT_INLINE const_iterator find(std::string_view key) const {
        if (slots_.empty())
            return search(key);
        const std::size_t mask = slots_.size() - 1;
        std::size_t slot = bytes::hash(key) & mask;
        for (std::size_t probe = 0; probe <= longestProbe_; ++probe, slot = (slot + 1) & mask) {
            const std::uint32_t index = slots_[slot];
            if (index == 0)
                break;
            if (bytes::equal(entries_[index - 1].first, key))
                return begin() + (index - 1);
        }
        return end();
    }

    // Inserts the pair, or replaces the value of an existing key.
    void insert_or_assign(std::string_view key, std::string_view value);

    void clear() {
        entries_.clear();
        slots_.clear();
    }

  private:
    friend void buildConstantTable(const Vesk::XmlElement& root, ConstantTable& table);

    // The table ParseTuningData builds for root.
    ConstantTable constantsOf(const Vesk::XmlElement& root);

    // The entry of key by halving the sorted array.
    const_iterator search(std::string_view key) const;

    // A pair to be stored, in the order the pairs came.
    struct Pending;
    // Makes the table of pending, keeping of each key the last pair (lastWins:
    // insert-or-assign) or the first (insert). The texts are copied before the
    // old entries go, so pending may point into them.
    void assign(std::vector<Pending>& pending, bool lastWins);
    // Makes the index of entries_ anew, or leaves it empty.
    void index();

    std::vector<value_type> entries_;
    // Open addressing, linear probing: 0 for a free slot, else 1 + the index of
    // an entry. No key lies more than longestProbe_ slots past its own.
    std::vector<std::uint32_t> slots_;
    std::size_t longestProbe_ = 0;
};

// The value stored under key, or null when there is none.
SONALITH_HOT_INLINE const std::string* findConstant(const ConstantTable& table,
                                                    std::string_view key) {
    const auto found = table.find(key);
    return found == table.end() ? nullptr : &found->second;
}

// Reads the children of root's first "constant" child into table with
// insert-or-assign: a child's "target", else its "gain", under its own name;
// else its "fs_48000" under the key "frequency". A child with none of the three
// is skipped. No "constant" child leaves the table unchanged.
void buildConstantTable(const Vesk::XmlElement& root, ConstantTable& table);

// The table ParseTuningData builds for root.
ConstantTable constantsOf(const Vesk::XmlElement& root);

namespace detail {
[[noreturn]] void throwNoConstant(std::string_view key);
}

// The value stored under key; raises std::out_of_range when there is none.
// In line: the renderers look a constant up for every preset they meet.
SONALITH_HOT_INLINE const std::string& lookupConstant(const ConstantTable& table,
                                                      std::string_view key) {
    const auto found = table.find(key);
    if (found == table.end())
        detail::throwNoConstant(key);
    return found->second;
}

}  // namespace Sonalith
