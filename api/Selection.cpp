#include "Selection.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <new>

#include "Bytes.h"

namespace Sonalith {

namespace {

const Vesk::XmlAttribute* attributeOf(const Vesk::XmlElement& element, std::string_view name) {
    for (const Vesk::XmlAttribute& attribute : element.attributes()) {
        if (bytes::equal(attribute.name(), name))
            return &attribute;
    }
    return nullptr;
}

bool holdsNul(std::string_view text) {
    return text.find('\0') != std::string_view::npos;
}

const Criterion& profileType() {
    return kCriteria[4];
}

// The five values of a profile's criteria, or none when one is missing.
template <class Key>
std::optional<Key> exactKey(const Vesk::XmlElement& endpoint, const Vesk::XmlElement& profile) {
    Key key;
    for (std::size_t i = 0; i < kCriteria.size(); ++i) {
        const Criterion& criterion = kCriteria[i];
        const Vesk::XmlAttribute* attribute = attributeOf(
            criterion.of == Criterion::kEndpoint ? endpoint : profile, criterion.attribute);
        if (!attribute)
            return std::nullopt;
        key[i] = attribute->value();
    }
    return key;
}

}  // namespace

bool meets(const Vesk::XmlElement& element, const Criterion& criterion, std::string_view wanted) {
    const Vesk::XmlAttribute* attribute = attributeOf(element, criterion.attribute);
    return attribute && ((criterion.emptyMatchesAny && wanted.empty()) ||
                         bytes::equal(attribute->value(), wanted));
}

std::vector<std::string_view> criterionAttributes(Criterion::Of of) {
    std::vector<std::string_view> names;
    for (const Criterion& criterion : kCriteria) {
        if (criterion.of == of)
            names.push_back(criterion.attribute);
    }
    return names;
}

bool isDeviceData(const Vesk::XmlElement& root) {
    return root.name() == "device_data";
}

std::optional<TuningCriteria> narrowestCriteria(const Vesk::XmlElement& endpoint,
                                                const Vesk::XmlElement& profile) {
    const auto key = exactKey<std::array<std::string_view, 5>>(endpoint, profile);
    if (!key)
        return std::nullopt;
    TuningCriteria criteria;
    for (std::size_t i = 0; i < kCriteria.size(); ++i) {
        const std::string_view value = (*key)[i];
        if (holdsNul(value)) {
            if (!kCriteria[i].emptyMatchesAny)
                return std::nullopt;
            continue;  // left empty: any value
        }
        criteria.*kCriteria[i].wanted = std::string(value);
    }
    return criteria;
}

namespace {

using Key = std::array<std::string_view, 5>;

// Which of the criteria that may be left empty the query leaves empty, as
// the bits of a choice: 1 << the criterion's place among those that may.
std::size_t choiceOf(const Key& criteria) {
    std::size_t choice = 0, bit = 1;
    for (std::size_t i = 0; i < kCriteria.size(); ++i) {
        if (!kCriteria[i].emptyMatchesAny)
            continue;
        if (criteria[i].empty())
            choice |= bit;
        bit <<= 1;
    }
    return choice;
}

// Whether part i of a key takes part in the choice's comparisons.
bool compared(std::size_t i, std::size_t choice) {
    std::size_t bit = 1;
    for (std::size_t j = 0; j < i; ++j) {
        if (kCriteria[j].emptyMatchesAny)
            bit <<= 1;
    }
    return !kCriteria[i].emptyMatchesAny || !(choice & bit);
}

std::uint32_t hashOf(const Key& key, std::size_t choice) {
    std::uint64_t hash = choice;
    for (std::size_t i = 0; i < key.size(); ++i) {
        if (compared(i, choice))
            hash = bytes::detail::fold(hash ^ 0x9E3779B97F4A7C15u, bytes::hash(key[i]));
    }
    return static_cast<std::uint32_t>(hash >> 32);
}

bool sameKey(const Key& a, const Key& b, std::size_t choice) {
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (compared(i, choice) && !bytes::equal(a[i], b[i]))
            return false;
    }
    return true;
}

Key viewsOf(const TuningCriteria& criteria) {
    Key key;
    for (std::size_t i = 0; i < kCriteria.size(); ++i)
        key[i] = criteria.*kCriteria[i].wanted;
    return key;
}

// selectProfile for criteria as views.
std::optional<ProfileSelection> searchProfile(const Vesk::XmlElement& root, const Key& criteria) {
    for (const Vesk::XmlElement& endpoint : root.children()) {
        if (!isEndpoint(endpoint))
            continue;
        bool fits = true;
        for (std::size_t i = 0; i < kCriteria.size() && fits; ++i) {
            if (kCriteria[i].of == Criterion::kEndpoint)
                fits = meets(endpoint, kCriteria[i], criteria[i]);
        }
        if (!fits)
            continue;
        for (const Vesk::XmlElement& profile : endpoint.children()) {
            if (isProfile(profile) && meets(profile, profileType(), criteria[4]))
                return ProfileSelection{&endpoint, &profile};
        }
    }
    return std::nullopt;
}

// The endpoint's four values of kCriteria (the profile's type left empty), in
// one pass over its attributes: the first of each name counts.
std::optional<Key> endpointKey(const Vesk::XmlElement& endpoint) {
    Key key;
    std::size_t found = 0, wanted = 0;
    for (std::size_t i = 0; i < kCriteria.size(); ++i)
        wanted |= std::size_t(kCriteria[i].of == Criterion::kEndpoint) << i;
    for (const Vesk::XmlAttribute& attribute : endpoint.attributes()) {
        for (std::size_t i = 0; i < kCriteria.size(); ++i) {
            const std::size_t bit = std::size_t(1) << i;
            if ((wanted & ~found & bit) && bytes::equal(attribute.name(), kCriteria[i].attribute)) {
                key[i] = attribute.value();
                found |= bit;
                break;
            }
        }
        if (found == wanted)
            return key;
    }
    return std::nullopt;
}

std::optional<std::string_view> typeOf(const Vesk::XmlElement& profile) {
    const Vesk::XmlAttribute* type = attributeOf(profile, profileType().attribute);
    return type ? std::optional<std::string_view>(type->value()) : std::nullopt;
}

// items in a block of their size. (shrink_to_fit would keep the larger block
// when memory runs out, and say nothing.)
template <class T>
void fit(std::vector<T>& items) {
    std::vector<T>(items.begin(), items.end()).swap(items);
}

inline void prefetch(const void* at) {
#if defined(__GNUC__)
    __builtin_prefetch(at);
#else
    (void)at;
#endif
}

// A table's directory has an entry for about this many of its entries.
constexpr std::size_t kBucket = 8;

}  // namespace

// The profiles of a choice by the hash of their key: pairs of the hash and the
// profile's offset, sorted by both, so that the profiles of one hash stand in
// document order; and a directory of where each range of hashes starts.
// Eight bytes and a half a profile, where a hashed table at half load would
// take twice that.
class ProfileIndex::Table {
  public:
    Table(const ProfileIndex& index, std::size_t choice) : choice_(choice) {
        const std::size_t most = index.mostProfiles_;
        entries_.reserve(most);
        forEachProfile(index, [&](const Vesk::XmlElement& profile, const Key& key) {
            const std::optional<std::uint32_t> offset = index.offsetOf(profile);
            searches_ = searches_ || !offset;
            if (!searches_)
                entries_.push_back({hashOf(key, choice), *offset});
        });
        if (searches_)
            entries_.clear();
        if (entries_.size() < most - most / 8)
            fit(entries_);
        std::size_t bits = 0;
        while ((std::size_t(kBucket) << bits) < entries_.size())
            ++bits;
        shift_ = 32 - static_cast<unsigned>(bits);
        sortByBuckets(std::size_t(1) << bits);
    }

    // Whether the tree is too large for the table's 32-bit offsets, and the
    // choice is left to the search.
    bool searches() const { return searches_; }

    // The first profile of the criteria's key, or none. The profiles of one
    // hash have the same key but for a collision, so the first mostly answers.
    std::optional<ProfileSelection> find(const ProfileIndex& index, const Key& criteria) const {
        if (entries_.empty())
            return std::nullopt;
        const std::uint32_t hash = hashOf(criteria, choice_);
        const std::size_t bucket = bucketOf(hash);
        const Entry* const end = entries_.data() + directory_[bucket + 1];
        const Entry* at =
            std::lower_bound(entries_.data() + directory_[bucket], end, Entry{hash, 0});
        for (; at != end && at->hash == hash; ++at) {
            const ProfileSelection selection = index.selectionAt(at->profile);
            std::optional<Key> key = endpointKey(*selection.endpoint);
            (*key)[4] = *typeOf(*selection.profile);
            if (sameKey(*key, criteria, choice_))
                return selection;
        }
        return std::nullopt;
    }

  private:
    struct Entry {
        std::uint32_t hash;
        std::uint32_t profile;  // its offset from the root
        bool operator<(const Entry& o) const {
            return hash != o.hash ? hash < o.hash : profile < o.profile;
        }
    };

    // visit(profile, key) for each profile that has its five attributes.
    template <class Visit>
    static void forEachProfile(const ProfileIndex& index, Visit visit) {
        const std::vector<std::uint32_t>& endpoints = index.endpoints_;
        for (std::size_t i = 0; i < endpoints.size(); ++i) {
            // The endpoints' places are known: their records are fetched ahead.
            constexpr std::size_t kAhead = 8;
            if (i + kAhead < endpoints.size())
                prefetch(&index.elementAt(endpoints[i + kAhead]));
            const Vesk::XmlElement& endpoint = index.elementAt(endpoints[i]);
            std::optional<Key> key = endpointKey(endpoint);
            if (!key)
                continue;
            for (const Vesk::XmlElement& profile : endpoint.children()) {
                if (!isProfile(profile))
                    continue;
                if (const std::optional<std::string_view> type = typeOf(profile)) {
                    (*key)[4] = *type;
                    visit(profile, *key);
                }
            }
        }
    }

    std::size_t bucketOf(std::uint32_t hash) const { return shift_ == 32 ? 0 : hash >> shift_; }

    // Sorts the entries by hash and offset, and makes the directory of their
    // buckets: the entries moved in place to their buckets, then each bucket
    // sorted, which a bucket of a few entries does by insertion.
    void sortByBuckets(std::size_t buckets) {
        directory_.assign(buckets + 1, 0);
        for (const Entry& entry : entries_)
            ++directory_[bucketOf(entry.hash) + 1];
        for (std::size_t bucket = 0; bucket < buckets; ++bucket)
            directory_[bucket + 1] += directory_[bucket];
        std::vector<std::uint32_t> next(directory_.begin(), directory_.end() - 1);
        for (std::size_t bucket = 0; bucket < buckets; ++bucket) {
            while (next[bucket] < directory_[bucket + 1]) {
                Entry entry = entries_[next[bucket]];
                for (std::size_t to = bucketOf(entry.hash); to != bucket; to = bucketOf(entry.hash))
                    std::swap(entry, entries_[next[to]++]);
                entries_[next[bucket]++] = entry;
            }
        }
        constexpr std::size_t kFew = 32;
        for (std::size_t bucket = 0; bucket < buckets; ++bucket) {
            const std::size_t count = directory_[bucket + 1] - directory_[bucket];
            if (count < 2)
                continue;
            Entry* const first = entries_.data() + directory_[bucket];
            Entry* const last = first + count;
            if (count > kFew) {
                std::sort(first, last);
                continue;
            }
            for (Entry* at = first + 1; at < last; ++at) {
                const Entry entry = *at;
                Entry* to = at;
                for (; to > first && entry < to[-1]; --to)
                    *to = to[-1];
                *to = entry;
            }
        }
    }

    std::size_t choice_;
    unsigned shift_ = 32;
    std::vector<Entry> entries_;
    std::vector<std::uint32_t> directory_;
    bool searches_ = false;
};

ProfileIndex::ProfileIndex(const Vesk::XmlElement& root) : root_(root) {
    // The root's children are at least its endpoints.
    endpoints_.reserve(root.childCount());
    for (const Vesk::XmlElement& endpoint : root.children()) {
        if (!isEndpoint(endpoint) || !endpointKey(endpoint))
            continue;
        const std::optional<std::uint32_t> offset = offsetOf(endpoint);
        if (!offset) {
            searchesAll_ = true;
            break;
        }
        endpoints_.push_back(*offset);
        mostProfiles_ += endpoint.childCount();
    }
    if (searchesAll_)
        endpoints_.clear();
    if (endpoints_.size() < root.childCount() - root.childCount() / 8)
        fit(endpoints_);
    if (!endpoints_.empty()) {
        pages_.resize((endpoints_.back() >> kPageBits) + 1);
        std::size_t at = 0;
        for (std::size_t page = 0; page < pages_.size(); ++page) {
            while (endpoints_[at] >> kPageBits < page)
                ++at;
            pages_[page] = static_cast<std::uint32_t>(at);
        }
    }
}

std::optional<std::uint32_t> ProfileIndex::offsetOf(const Vesk::XmlElement& element) const {
    const std::ptrdiff_t offset =
        reinterpret_cast<const char*>(&element) - reinterpret_cast<const char*>(&root_);
    if (offset > std::ptrdiff_t(0xFFFFFFFF))
        return std::nullopt;
    return static_cast<std::uint32_t>(offset);
}

const Vesk::XmlElement& ProfileIndex::elementAt(std::uint32_t offset) const {
    return *std::launder(
        reinterpret_cast<const Vesk::XmlElement*>(reinterpret_cast<const char*>(&root_) + offset));
}

ProfileSelection ProfileIndex::selectionAt(std::uint32_t profile) const {
    // The profile's endpoint is the last that starts before it: from the
    // first that starts in the profile's page, or after it.
    const std::size_t page = profile >> kPageBits;
    std::size_t next = page < pages_.size() ? pages_[page] : endpoints_.size();
    while (next < endpoints_.size() && endpoints_[next] <= profile)
        ++next;
    return {&elementAt(endpoints_[next - 1]), &elementAt(profile)};
}

ProfileIndex::~ProfileIndex() {
    for (std::atomic<const Table*>& table : tables_)
        delete table.load(std::memory_order_acquire);
}

const ProfileIndex::Table& ProfileIndex::tableFor(std::size_t choice) const {
    std::atomic<const Table*>& published = tables_[choice];
    const Table* table = published.load(std::memory_order_acquire);
    if (table)
        return *table;
    auto made = std::make_unique<const Table>(*this, choice);
    // Another thread may have published the same table since: then its is kept.
    if (published.compare_exchange_strong(table, made.get(), std::memory_order_acq_rel,
                                          std::memory_order_acquire))
        return *made.release();
    return *table;
}

std::optional<ProfileSelection> ProfileIndex::select(const Key& criteria) const {
    if (searchesAll_)
        return searchProfile(root_, criteria);
    const Table& table = tableFor(choiceOf(criteria));
    if (table.searches())
        return searchProfile(root_, criteria);
    return table.find(*this, criteria);
}

std::optional<ProfileSelection> ProfileIndex::select(const TuningCriteria& criteria) const {
    return select(viewsOf(criteria));
}

std::optional<ProfileSelection> selectProfile(const Vesk::XmlElement& root,
                                              const TuningCriteria& criteria) {
    return searchProfile(root, viewsOf(criteria));
}

}  // namespace Sonalith
