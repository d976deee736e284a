#include "host/HostDiff.h"

#include <algorithm>
#include <array>
#include <map>
#include <string_view>

#include "Sections.h"
#include "host/HostView.h"

namespace Sonalith::Tool {

namespace {

using Change = Difference::Change;

using Key = std::array<std::string, 5>;

Key keyOf(const TuningQuery& q) {
    return {q.endpointType, q.operatingMode, q.brand, q.model, q.profileType};
}

constexpr std::size_t kNone = static_cast<std::size_t>(-1);

// The entries of two lists matched by key: name and occurrence of the name
// ("volume", then "volume #2"). Found by sorting each list's keys and walking
// the two side by side: no node per entry, which on lists of a hundred
// thousand settings made a hashed or ordered map the most of diff's time.
class Matching {
  public:
    std::vector<std::size_t> newOf;  // for each old entry, the new one of its key, or kNone
    std::vector<std::size_t> oldOf;  // for each new entry, the old one of its key, or kNone

    Matching(const std::vector<HostEntry>& a, const std::vector<HostEntry>& b)
        : newOf(a.size(), kNone),
          oldOf(b.size(), kNone),
          oldCount_(a.size()),
          newCount_(b.size()),
          oldNames_(&a),
          newNames_(&b) {
        const std::vector<Key> oldKeys = keys(a, oldCount_);
        const std::vector<Key> newKeys = keys(b, newCount_);
        for (std::size_t i = 0, j = 0; i < oldKeys.size() && j < newKeys.size();) {
            const int order = compare(oldKeys[i], newKeys[j]);
            if (order < 0) {
                ++i;
            } else if (order > 0) {
                ++j;
            } else {
                newOf[oldKeys[i].index] = newKeys[j].index;
                oldOf[newKeys[j].index] = oldKeys[i].index;
                ++i, ++j;
            }
        }
    }

    std::string oldKey(std::size_t i) const { return keyText((*oldNames_)[i].name, oldCount_[i]); }
    std::string newKey(std::size_t j) const { return keyText((*newNames_)[j].name, newCount_[j]); }

  private:
    struct Key {
        std::string_view name;
        std::size_t occurrence;  // from 1
        std::size_t index;       // in its list
    };

    // Sorted by name and occurrence; occurrences[index] gets each one's.
    static std::vector<Key> keys(const std::vector<HostEntry>& entries,
                                 std::vector<std::size_t>& occurrences) {
        std::vector<Key> keys(entries.size());
        for (std::size_t i = 0; i < entries.size(); ++i)
            keys[i] = {entries[i].name, 0, i};
        std::sort(keys.begin(), keys.end(), [](const Key& x, const Key& y) {
            const int order = x.name.compare(y.name);
            return order < 0 || (order == 0 && x.index < y.index);
        });
        for (std::size_t k = 0; k < keys.size(); ++k) {
            keys[k].occurrence =
                k > 0 && keys[k - 1].name == keys[k].name ? keys[k - 1].occurrence + 1 : 1;
            occurrences[keys[k].index] = keys[k].occurrence;
        }
        return keys;
    }

    static int compare(const Key& x, const Key& y) {
        const int order = x.name.compare(y.name);
        if (order != 0)
            return order;
        return x.occurrence < y.occurrence ? -1 : x.occurrence > y.occurrence ? 1 : 0;
    }

    static std::string keyText(const std::string& name, std::size_t occurrence) {
        return occurrence == 1 ? name : name + " #" + std::to_string(occurrence);
    }

    std::vector<std::size_t> oldCount_, newCount_;  // each entry's occurrence of its name
    const std::vector<HostEntry>* oldNames_;
    const std::vector<HostEntry>* newNames_;
};

class Comparison {
  public:
    std::vector<Difference> list;

    void value(const char* subject, const std::optional<std::string>& a,
               const std::optional<std::string>& b) {
        if (a == b)
            return;
        Difference d = make(!a   ? Change::kAdded
                            : !b ? Change::kRemoved
                                 : Change::kChanged,
                            subject);
        d.oldValue = a;
        d.newValue = b;
        list.push_back(std::move(d));
    }

    // Entries keyed by name and occurrence; the keys that both lists hold, in
    // another order in one than in the other, give one "order" difference,
    // whatever else differs.
    void entries(const std::vector<HostEntry>& a, const std::vector<HostEntry>& b,
                 const Difference& where, const char* subject) {
        const Matching match(a, b);
        for (std::size_t i = 0; i < a.size(); ++i) {
            const std::size_t j = match.newOf[i];
            if (j == kNone)
                add(where, Change::kRemoved, subject, match.oldKey(i), a[i].value, std::nullopt);
            else if (b[j].value != a[i].value)
                add(where, Change::kChanged, subject, match.oldKey(i), a[i].value, b[j].value);
        }
        // The common keys in the new order: the same order when their places
        // in the old list rise.
        bool sameOrder = true;
        std::size_t last = 0;
        bool first = true;
        for (std::size_t j = 0; j < b.size(); ++j) {
            const std::size_t i = match.oldOf[j];
            if (i == kNone) {
                add(where, Change::kAdded, subject, match.newKey(j), std::nullopt, b[j].value);
                continue;
            }
            sameOrder = sameOrder && (first || i > last);
            last = i;
            first = false;
        }
        if (!sameOrder) {
            Difference d = where;
            d.change = Change::kChanged;
            d.subject = "order";
            list.push_back(std::move(d));
        }
    }

    void profile(const HostProfile& a, const HostProfile& b) {
        const bool oldRenders = a.blocks.has_value();
        const bool newRenders = b.blocks.has_value();
        if (!oldRenders && !newRenders)
            return;
        Difference where = make(Change::kChanged, "profile");
        where.profile = a.criteria;
        if (!newRenders) {
            where.change = Change::kRemoved;
            where.why = b.whyNull;
            list.push_back(std::move(where));
            return;
        }
        if (!oldRenders) {
            where.change = Change::kAdded;
            where.why = a.whyNull;
            list.push_back(std::move(where));
            return;
        }
        for (const std::string_view name : kTuningBlocks) {
            const HostBlock* ob = blockNamed(*a.blocks, name);
            const HostBlock* nb = blockNamed(*b.blocks, name);
            Difference block = where;
            block.subject = "block";
            block.block = std::string(name);
            if (!ob && !nb)
                continue;
            if (!ob || !nb) {
                block.change = ob ? Change::kRemoved : Change::kAdded;
                list.push_back(std::move(block));
                continue;
            }
            entries(ob->entries, nb->entries, block, "entry");
        }
    }

  private:
    static Difference make(Change change, const char* subject) {
        return Difference{change,        subject,      std::nullopt, std::string(),
                          std::string(), std::nullopt, std::nullopt, std::string()};
    }

    void add(const Difference& where, Change change, const char* subject, const std::string& key,
             const std::optional<std::string>& a, const std::optional<std::string>& b) {
        Difference d = where;
        d.change = change;
        d.subject = subject;
        d.entry = key;
        d.oldValue = a;
        d.newValue = b;
        list.push_back(std::move(d));
    }

    static const HostBlock* blockNamed(const std::vector<HostBlock>& blocks,
                                       std::string_view name) {
        for (const HostBlock& block : blocks) {
            if (block.name == name)
                return &block;
        }
        return nullptr;
    }
};

}  // namespace

std::vector<Difference> compareFiles(const Vesk::XmlElement& oldRoot,
                                     const Vesk::XmlElement& newRoot) {
    const HostView a = viewAsHost(oldRoot);
    const HostView b = viewAsHost(newRoot);
    Comparison comparison;
    comparison.value("format version", a.formatVersion, b.formatVersion);
    comparison.value("brand", a.brand, b.brand);
    comparison.value("model", a.model, b.model);
    if (a.settings && b.settings) {
        Difference where{Change::kChanged, "settings",   std::nullopt, std::string(),
                         std::string(),    std::nullopt, std::nullopt, std::string()};
        comparison.entries(*a.settings, *b.settings, where, "setting");
    } else if (a.settings || b.settings) {
        comparison.list.push_back({a.settings ? Change::kRemoved : Change::kAdded, "settings",
                                   std::nullopt, std::string(), std::string(), std::nullopt,
                                   std::nullopt, "ParseSettings gives null"});
    }

    // Every key a host can select in either file, called on both.
    std::vector<TuningQuery> keys;
    std::map<Key, bool> known;
    for (const HostView* view : {&a, &b}) {
        for (const HostProfile& profile : view->profiles) {
            if (known.emplace(keyOf(profile.criteria), true).second)
                keys.push_back(profile.criteria);
        }
    }
    const TuningCalls oldCalls(oldRoot), newCalls(newRoot);
    std::vector<std::pair<HostProfile, HostProfile>> calls;
    bool bothRender = false;
    for (const TuningQuery& key : keys) {
        calls.emplace_back(oldCalls.call(key), newCalls.call(key));
        bothRender = bothRender || (calls.back().first.blocks && calls.back().second.blocks);
    }
    // The frequency is the first line of every text: said once, where both
    // files render a text that holds it.
    if (bothRender)
        comparison.value("frequency", a.frequency, b.frequency);
    for (const auto& [old, now] : calls)
        comparison.profile(old, now);
    return comparison.list;
}

}  // namespace Sonalith::Tool
