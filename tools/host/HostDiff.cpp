#include "HostDiff.h"

#include <array>
#include <map>

#include "HostView.h"

namespace Sonalith::Tool {

namespace {

using Change = Difference::Change;

using Key = std::array<std::string, 5>;

Key keyOf(const TuningQuery& q) {
    return {q.endpointType, q.operatingMode, q.brand, q.model, q.profileType};
}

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

    // Entries keyed by name and occurrence; the same keys in another order
    // give one "order" difference.
    void entries(const std::vector<HostEntry>& a, const std::vector<HostEntry>& b,
                 const Difference& where, const char* subject) {
        const auto keyed = [](const std::vector<HostEntry>& entries) {
            std::vector<std::pair<std::string, const HostEntry*>> keys;
            std::map<std::string, int> seen;
            for (const HostEntry& entry : entries) {
                const int n = ++seen[entry.name];
                keys.emplace_back(n == 1 ? entry.name : entry.name + " #" + std::to_string(n),
                                  &entry);
            }
            return keys;
        };
        const auto oldKeys = keyed(a);
        const auto newKeys = keyed(b);
        std::map<std::string, const HostEntry*> oldByKey(oldKeys.begin(), oldKeys.end());
        std::map<std::string, const HostEntry*> newByKey(newKeys.begin(), newKeys.end());
        const std::size_t before = list.size();
        for (const auto& [key, entry] : oldKeys) {
            const auto found = newByKey.find(key);
            if (found == newByKey.end())
                add(where, Change::kRemoved, subject, key, entry->value, std::nullopt);
            else if (found->second->value != entry->value)
                add(where, Change::kChanged, subject, key, entry->value, found->second->value);
        }
        for (const auto& [key, entry] : newKeys) {
            if (!oldByKey.count(key))
                add(where, Change::kAdded, subject, key, std::nullopt, entry->value);
        }
        if (list.size() == before) {
            bool sameOrder = true;
            for (std::size_t i = 0; i < oldKeys.size(); ++i)
                sameOrder = sameOrder && oldKeys[i].first == newKeys[i].first;
            if (!sameOrder) {
                Difference d = where;
                d.change = Change::kChanged;
                d.subject = "order";
                list.push_back(std::move(d));
            }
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
        for (const char* name : {"tuning-cp", "tuning-vlldp"}) {
            const HostBlock* ob = blockNamed(*a.blocks, name);
            const HostBlock* nb = blockNamed(*b.blocks, name);
            Difference block = where;
            block.subject = "block";
            block.block = name;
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

    static const HostBlock* blockNamed(const std::vector<HostBlock>& blocks, const char* name) {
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
