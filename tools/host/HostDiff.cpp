/*
 * Compares what two files give a host and lists the differences. compareFiles wraps each root in a
 * HostSide, compares the header values and settings, then asks both sides the same calls, grouped
 * by the profiles they select. Comparison collects the results in one list, and groupByConstant at
 * the end moves those that a single constant explains under that constant. Differences point at
 * elements of the trees and not at lines; locateDifferences fills in the lines afterwards, from
 * the bytes the trees were read from.
 */
#include "host/HostDiff.h"

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "Bytes.h"
#include "ConstantDefinitions.h"
#include "HeaderQueries.h"
#include "Sections.h"
#include "Selection.h"
#include "ValueSource.h"
#include "host/CallSpace.h"
#include "host/ElementLines.h"
#include "host/HostView.h"

namespace Sonalith::Tool {

namespace {

using Change = Difference::Change;
using Vesk::XmlElement;

// The largest std::size_t, which no index into a list can reach.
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
        // keys also fills oldCount_ and newCount_, which oldKey and newKey read later.
        const std::vector<Key> oldKeys = keys(a, oldCount_);
        const std::vector<Key> newKeys = keys(b, newCount_);
        // With old volume, bass, volume and new volume, treble, the sorted keys are bass, volume,
        // volume #2 and treble, volume. Only volume meets its equal, so newOf becomes 0, kNone,
        // kNone and oldOf becomes 0, kNone.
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

    // Reads the name from the list given to the constructor, of which only a pointer is kept, so
    // that list has to outlive the Matching.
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
        // The index breaks ties, so entries of one name stay in list order and the first in the
        // list becomes occurrence 1, though std::sort itself is not stable.
        std::sort(keys.begin(), keys.end(), [](const Key& x, const Key& y) {
            const int order = x.name.compare(y.name);
            return order < 0 || (order == 0 && x.index < y.index);
        });
        for (std::size_t k = 0; k < keys.size(); ++k) {
            // Equal names are neighbours after the sort, so the count goes on from the entry
            // before and starts again at 1 when the name changes.
            keys[k].occurrence =
                k > 0 && keys[k - 1].name == keys[k].name ? keys[k - 1].occurrence + 1 : 1;
            occurrences[keys[k].index] = keys[k].occurrence;
        }
        return keys;
    }

    // Has to order keys just as keys() sorts them, by name and then occurrence; with another order
    // the walk in the constructor would step past matches.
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

// A null parent gives an empty list, so callers need not test for a section or block that is
// absent.
std::vector<const XmlElement*> childrenOf(const XmlElement* parent) {
    std::vector<const XmlElement*> children;
    if (parent) {
        for (const XmlElement& child : parent->children())
            children.push_back(&child);
    }
    return children;
}

// A list of entries and the element whose children give them, one each.
struct EntryList {
    // Entry i belongs to the parent's i-th child. Only a reference to the entries is held, so they
    // have to outlive this.
    const std::vector<HostEntry>& entries;
    const XmlElement* parent;
};

bool sameEntries(const std::vector<HostEntry>& a, const std::vector<HostEntry>& b) {
    // The form of std::equal with both ends gives false for lists of different lengths. Order
    // counts too: the same entries in another order are not the same.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const HostEntry& x, const HostEntry& y) {
                          return x.name == y.name && x.value == y.value;
                      });
}

bool sameBlocks(const std::vector<HostBlock>& a, const std::vector<HostBlock>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const HostBlock& x, const HostBlock& y) {
                          return x.name == y.name && sameEntries(x.entries, y.entries);
                      });
}

// Goes through kCriteria's member pointers, so a criterion added to that table is compared here
// with no change.
bool sameCriteria(const TuningQuery& a, const TuningQuery& b) {
    for (const Criterion& criterion : kCriteria) {
        if (a.*criterion.wanted != b.*criterion.wanted)
            return false;
    }
    return true;
}

// A constant as the library's table holds it: the last definition of its key.
struct Definition {
    std::string_view value;
    const XmlElement* element;
};
using Constants = std::map<std::string_view, Definition>;

// What one file gives a host; for an absent file, nothing.
class HostSide {
  public:
    // A null root leaves everything empty. A root that is not device data still gets its
    // TuningCalls, but tuning_ stays false, so it has no header values, settings root or
    // constants.
    explicit HostSide(const XmlElement* root) : root_(root) {
        if (!root_)
            return;
        calls_.emplace(*root_);
        if (!isDeviceData(*root_))
            return;
        tuning_ = true;
        // Assigning through the key lets a later definition replace an earlier one: with two
        // definitions of one key, the second one's value and element remain. A definition without
        // an attribute leaves the table as it was.
        forEachConstantDefinition(*root_, [this](const ConstantDefinition& definition) {
            if (definition.attribute)
                constants_[definition.key] = {definition.attribute->value(), definition.element};
        });
    }

    // Null for a tree that is not device data as well as for an absent file, so both count as
    // having no settings.
    const XmlElement* root() const { return tuning_ ? root_ : nullptr; }

    std::optional<std::string> header(HeaderValue which) const {
        if (!tuning_)
            return std::nullopt;
        const std::optional<std::string_view> text = headerText(*root_, which);
        return text ? std::optional<std::string>(*text) : std::nullopt;
    }
    // The element to point at for a header value: brand and model both point at endpoint, the
    // format version at xml_version.
    const XmlElement* headerElement(HeaderValue which) const {
        if (!tuning_)
            return nullptr;
        return root_->findChild(which == HeaderValue::kFormatVersion ? "xml_version" : "endpoint");
    }

    std::optional<std::string> frequency() const {
        return calls_ ? calls_->frequency() : std::nullopt;
    }
    const Constants& constants() const { return constants_; }

    std::optional<ProfileSelection> select(const TuningQuery& criteria) const {
        return calls_ ? calls_->select(criteria) : std::nullopt;
    }
    // An absent file answers like a call that gives null, with its own reason, so the comparison
    // needs no separate path for it.
    HostProfile call(const TuningQuery& criteria) const {
        if (calls_)
            return calls_->call(criteria);
        return HostProfile{criteria, std::nullopt, std::nullopt, "there is no file", std::nullopt};
    }

  private:
    const XmlElement* root_;
    bool tuning_ = false;
    std::optional<TuningCalls> calls_;
    Constants constants_;
};

// The calls that select the same profile (or none) in each file: they give
// the same texts, so they differ alike.
struct CallGroup {
    // Points into the CallSpace the groups were made from, which therefore has to outlive them. It
    // is the narrowest because the calls come narrowest first and the first to reach a group
    // becomes its label.
    const TuningQuery* label;  // the narrowest
    std::vector<const TuningQuery*> others;
};

// Keys each call by the pair of profile elements it selects, one from each file. A call with a
// brand and the same call without it share a group if both select the same profile in the old file
// and the same one in the new; if they part in either file, they make two groups.
std::vector<CallGroup> groupCalls(const CallSpace& space, const HostSide& a, const HostSide& b) {
    using Pair = std::pair<const XmlElement*, const XmlElement*>;
    // The standard library has no hash for std::pair, so the map needs one of its own.
    struct PairHash {
        std::size_t operator()(const Pair& p) const {
            return std::hash<const void*>()(p.first) * 31 + std::hash<const void*>()(p.second);
        }
    };
    std::unordered_map<Pair, std::size_t, PairHash> groupOf;
    std::vector<CallGroup> groups;
    for (const TuningQuery& call : space.calls()) {
        const auto oldSelection = a.select(call);
        const auto newSelection = b.select(call);
        // With no profile selected on either side there is nothing to compare.
        if (!oldSelection && !newSelection)
            continue;
        const Pair pair{oldSelection ? oldSelection->profile : nullptr,
                        newSelection ? newSelection->profile : nullptr};
        // groups.size() is the index the new group is about to get. For a pair already present
        // emplace changes nothing, and found leads to the existing group.
        const auto [found, isNew] = groupOf.emplace(pair, groups.size());
        if (isNew)
            groups.push_back({&call, {}});
        else
            groups[found->second].others.push_back(&call);
    }
    return groups;
}

// The one constant whose new value alone makes an entry's value differ: the
// entry and its items take their values from the same sources in both files,
// and of the constants they name only this one changed. None otherwise.
std::optional<std::string_view> constantCause(const XmlElement& oldEntry,
                                              const XmlElement& newEntry,
                                              const Constants& oldConstants,
                                              const Constants& newConstants) {
    // Pairs each element that supplies a value in the old entry with its counterpart in the new:
    // the items when the entry gives items, else the entry itself. Any mismatch in kind, number or
    // names of items means that more than a constant changed, so there is no single cause.
    std::vector<std::pair<const XmlElement*, const XmlElement*>> sources;
    if (givesItems(oldEntry) != givesItems(newEntry))
        return std::nullopt;
    if (givesItems(oldEntry)) {
        const auto oldItems = childrenOf(&oldEntry), newItems = childrenOf(&newEntry);
        if (oldItems.size() != newItems.size())
            return std::nullopt;
        for (std::size_t i = 0; i < oldItems.size(); ++i) {
            if (oldItems[i]->name() != newItems[i]->name())
                return std::nullopt;
            sources.emplace_back(oldItems[i], newItems[i]);
        }
    } else {
        sources.emplace_back(&oldEntry, &newEntry);
    }
    std::optional<std::string_view> cause;
    for (const auto& [oldSource, newSource] : sources) {
        // The sources have to agree in kind and in attribute text. An entry that named one
        // constant and now names another has changed by itself, and no constant is to blame.
        const ValueSource x = valueSourceOf(*oldSource), y = valueSourceOf(*newSource);
        if (x.kind != y.kind)
            return std::nullopt;
        if (x.kind == ValueKind::kEmpty)
            continue;
        if (x.attribute->value() != y.attribute->value())
            return std::nullopt;
        if (x.kind != ValueKind::kConstant)
            continue;
        // A constant that either file lacks, or that has the same value in both, is passed over as
        // no cause.
        const auto a = oldConstants.find(x.attribute->value());
        const auto b = newConstants.find(y.attribute->value());
        if (a == oldConstants.end() || b == newConstants.end() ||
            a->second.value == b->second.value)
            continue;
        // A second changed constant rules out a single cause: items naming lo and hi give lo when
        // only lo changed, and none when both did. The same constant named by several items still
        // counts as one.
        if (cause && *cause != a->first)
            return std::nullopt;
        cause = a->first;
    }
    // Still none when no named constant changed.
    return cause;
}

// Collects the differences in list, in the order its methods are called. explainable and
// missingIn_ hold indexes into list, so until groupByConstant has run the list may only grow at
// its end; an insertion or removal would make them point at other differences. groupByConstant
// rebuilds the list and leaves those indexes stale, so it has to be the last step.
class Comparison {
    // The entries and the element of each.
    struct Placed {
        const std::vector<HostEntry>& entries;
        std::vector<const XmlElement*> elements;
        // Null when there are fewer elements than entries, as with a null parent; add then falls
        // back on the element of the enclosing block or settings.
        const XmlElement* element(std::size_t i) const {
            return i < elements.size() ? elements[i] : nullptr;
        }
    };

  public:
    std::vector<Difference> list;

    void value(const char* subject, const std::optional<std::string>& a,
               const std::optional<std::string>& b, const XmlElement* oldElement,
               const XmlElement* newElement) {
        // Two absent values are equal as well, so a value that neither file has gives no
        // difference.
        if (a == b)
            return;
        Difference d;
        // The values differ here, so at most one is absent: no old value means added, no new value
        // means removed.
        d.change = !a ? Change::kAdded : !b ? Change::kRemoved : Change::kChanged;
        d.subject = subject;
        d.oldValue = a;
        d.newValue = b;
        // An element is kept only for a side that has a value, since the caller may pass the
        // element of a header whose value is absent.
        d.oldElement = a ? oldElement : nullptr;
        d.newElement = b ? newElement : nullptr;
        list.push_back(std::move(d));
    }

    // Entries keyed by name and occurrence; the keys that both lists hold, in
    // another order in one than in the other, give one "order" difference,
    // whatever else differs.
    void entries(const EntryList& x, const EntryList& y, const Difference& where,
                 const char* subject) {
        if (sameEntries(x.entries, y.entries))
            return;  // most lists, and the matching sorts them
        const Placed a{x.entries, childrenOf(x.parent)}, b{y.entries, childrenOf(y.parent)};
        const Matching match(a.entries, b.entries);
        // Removed and changed entries come first, in the old file's order; added ones follow from
        // the loop over the new list.
        for (std::size_t i = 0; i < a.entries.size(); ++i) {
            const std::size_t j = match.newOf[i];
            if (j == kNone)
                add(where, Change::kRemoved, subject, match.oldKey(i), a.entries[i].value,
                    std::nullopt, a.element(i), nullptr);
            else if (b.entries[j].value != a.entries[i].value)
                add(where, Change::kChanged, subject, match.oldKey(i), a.entries[i].value,
                    b.entries[j].value, a.element(i), b.element(j));
        }
        // The common keys in the new order: the same order when their places
        // in the old list rise.
        bool sameOrder = true;
        // For old volume, bass, treble and new treble, volume, bass, the places are 2, 0, 1; the
        // step from 2 to 0 falls, so the order differs. Entries found in one list only are left
        // out: old volume, bass, treble against new volume, gain, treble gives 0, 2, which rises.
        std::size_t last = 0;
        // Needed because last starts at 0: without it, a first common entry at old place 0 would
        // fail the test i > last and be reported as reordered.
        bool first = true;
        for (std::size_t j = 0; j < b.entries.size(); ++j) {
            const std::size_t i = match.oldOf[j];
            if (i == kNone) {
                add(where, Change::kAdded, subject, match.newKey(j), std::nullopt,
                    b.entries[j].value, nullptr, b.element(j));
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

    // The calls of one group; entry differences that a constant may explain
    // are marked in explainable.
    void calls(const CallGroup& group, const HostSide& a, const HostSide& b) {
        // The label stands for the whole group, since its calls select the same profiles; the
        // other calls are only named, in alsoSeenBy.
        const HostProfile old = a.call(*group.label);
        const HostProfile now = b.call(*group.label);
        // Null from both files is no difference to a host, even if the reasons are not the same.
        if (!old.blocks && !now.blocks)
            return;
        if (old.blocks && now.blocks && sameBlocks(*old.blocks, *now.blocks))
            return;
        Difference where;
        where.subject = "profile";
        where.profile = *group.label;
        for (const TuningQuery* other : group.others)
            where.alsoSeenBy.push_back(*other);
        where.oldElement = old.selection ? old.selection->profile : nullptr;
        where.newElement = now.selection ? now.selection->profile : nullptr;
        // One file gives a text and the other null. That is one difference for the whole call, not
        // one for each entry, and the reason comes from the side that gives null.
        if (!now.blocks || !old.blocks) {
            where.change = now.blocks ? Change::kAdded : Change::kRemoved;
            where.why = now.blocks ? old.whyNull : now.whyNull;
            // Taken from the side that gives null, as the reason is.
            const std::optional<std::string>& missing =
                now.blocks ? old.missingConstant : now.missingConstant;
            // Both select the same profile: a constant may be the whole cause.
            if (missing && old.selection && now.selection) {
                // The two profiles count as the same only when their narrowest criteria are equal.
                // The key is then stored under list.size(), which is the index this difference
                // gets from the push_back below, so nothing may be added to the list in between.
                const auto x = narrowestCriteria(*old.selection->endpoint, *old.selection->profile);
                const auto y = narrowestCriteria(*now.selection->endpoint, *now.selection->profile);
                if (x && y && sameCriteria(*x, *y))
                    missingIn_[list.size()] = *missing;
            }
            list.push_back(std::move(where));
            return;
        }
        // Both sides have blocks here, and reading the selections relies on a call with blocks
        // having one.
        const auto oldSelected =
            narrowestCriteria(*old.selection->endpoint, *old.selection->profile);
        const auto newSelected =
            narrowestCriteria(*now.selection->endpoint, *now.selection->profile);
        // True when the same call lands on a profile with other criteria, or when the criteria of
        // either profile cannot be told.
        const bool moved =
            !oldSelected || !newSelected || !sameCriteria(*oldSelected, *newSelected);
        if (moved) {
            // Goes into the list ahead of the block and entry differences, which follow from the
            // change of profile.
            Difference selection = where;
            selection.subject = "selection";
            selection.oldSelected = oldSelected;
            selection.newSelected = newSelected;
            list.push_back(std::move(selection));
        }
        // Taken after the selection difference, so that only what the loop below adds can be
        // marked explainable.
        const std::size_t from = list.size();
        // Goes by the fixed order of kTuningBlocks, so differences come in that order whatever the
        // order of blocks in the files.
        for (const std::string_view name : kTuningBlocks) {
            const HostBlock* ob = blockNamed(*old.blocks, name);
            const HostBlock* nb = blockNamed(*now.blocks, name);
            if (!ob && !nb)
                continue;
            // Copies the call's profile, the other calls and the block's name. entries copies this
            // in turn into each difference it adds, which is how an entry difference knows its
            // call and block.
            Difference block = where;
            block.subject = "block";
            block.block = std::string(name);
            block.oldElement = ob ? old.selection->profile->findChild(name) : nullptr;
            block.newElement = nb ? now.selection->profile->findChild(name) : nullptr;
            // A block that only one file has is one difference; its entries are not listed one by
            // one.
            if (!ob || !nb) {
                block.change = ob ? Change::kRemoved : Change::kAdded;
                list.push_back(std::move(block));
                continue;
            }
            entries({ob->entries, block.oldElement}, {nb->entries, block.newElement}, block,
                    "entry");
        }
        // After a move the entries come from two different profiles, so a constant is not taken as
        // the cause of their differences.
        if (!moved) {
            for (std::size_t i = from; i < list.size(); ++i)
                explainable.push_back(i);
        }
    }

    // Moves each difference that one constant explains under that
    // constant's difference, which goes before the calls': an entry whose
    // value changes only through the constant's new value, and a call whose
    // text is null in one file because it lacks the constant the other
    // defines.
    void groupByConstant(const HostSide& a, const HostSide& b, std::size_t callsFrom) {
        // Works in three passes: it finds the cause of each call difference and copies the
        // difference under its constant, counts the calls each constant affects, then puts the
        // list together again.
        std::vector<Difference> constants;
        std::map<std::string, std::size_t> constantOf;
        // Marked by index and not erased at once, because causeOf looks up explainable and
        // missingIn_ by the indexes of the unchanged list.
        std::vector<bool> moved(list.size(), false);
        std::vector<bool> isExplainable(list.size(), false);
        for (const std::size_t i : explainable)
            isExplainable[i] = true;
        // Header, settings and frequency differences stand before callsFrom and are never moved
        // under a constant.
        for (std::size_t i = callsFrom; i < list.size(); ++i) {
            const auto cause = causeOf(i, isExplainable[i], a, b);
            if (!cause)
                continue;
            // Maps a constant's key to its place in constants, which thus follow the order of
            // their first effects. A later effect of the same constant only joins the existing
            // one, as both tables would give it the same values.
            auto [found, isNew] = constantOf.emplace(cause->entry, constants.size());
            if (isNew)
                constants.push_back(*cause);
            constants[found->second].effects.push_back(list[i]);
            moved[i] = true;
        }
        for (Difference& constant : constants) {
            // Counts distinct calls, not effects: three entries changed under one call count as 1.
            // The calls in alsoSeenBy are not counted.
            std::set<std::array<std::string, 5>> calls;
            for (const Difference& effect : constant.effects) {
                // Differences from callsFrom on are made by calls(), which sets profile in each;
                // those before it might have none.
                const TuningQuery& q = *effect.profile;
                calls.insert({q.endpointType, q.operatingMode, q.brand, q.model, q.profileType});
            }
            constant.effectProfiles = calls.size();
        }
        // First what stood before the calls, then the constants with their effects, then the call
        // differences that no constant explains, in their old order.
        std::vector<Difference> grouped;
        for (std::size_t i = 0; i < callsFrom; ++i)
            grouped.push_back(std::move(list[i]));
        for (Difference& constant : constants)
            grouped.push_back(std::move(constant));
        for (std::size_t i = callsFrom; i < list.size(); ++i) {
            if (!moved[i])
                grouped.push_back(std::move(list[i]));
        }
        list = std::move(grouped);
    }

  private:
    // Indexes in list of the block and entry differences of calls whose profile has the same
    // criteria in both files; filled by calls().
    std::vector<std::size_t> explainable;
    std::map<std::size_t, std::string> missingIn_;  // a null call's difference: the key it lacks

    // The constant's difference that explains list[i], without its effects; none
    // when no one constant does.
    std::optional<Difference> causeOf(std::size_t i, bool explainableEntry, const HostSide& a,
                                      const HostSide& b) const {
        const Difference& d = list[i];
        Difference constant;
        constant.subject = "constant";
        // Only a changed entry can be explained this way. One added or removed has no counterpart
        // whose sources could be compared.
        if (explainableEntry && d.subject == "entry" && d.change == Change::kChanged &&
            d.oldElement && d.newElement) {
            const auto cause =
                constantCause(*d.oldElement, *d.newElement, a.constants(), b.constants());
            if (!cause)
                return std::nullopt;
            constant.entry = std::string(*cause);
        } else if (d.subject == "profile" && missingIn_.count(i)) {
            constant.entry = missingIn_.at(i);
            // Null where the file lacks the constant, which the other defines.
            const HostSide& lacking = d.change == Change::kRemoved ? b : a;
            // A removed text means that the new file gives null, so b has to lack the constant and
            // a has to define it; for an added text it is the other way round. If both files lack
            // it, or the null side has it after all, the constant is no cause.
            const HostSide& defining = d.change == Change::kRemoved ? a : b;
            if (lacking.constants().count(constant.entry) ||
                !defining.constants().count(constant.entry))
                return std::nullopt;
            // The constant goes the same way as the text: a text that was removed puts down its
            // constant as removed.
            constant.change = d.change;
        } else {
            return std::nullopt;
        }
        // A constant that only one file defines leaves the value and element of the other side
        // unset.
        const auto x = a.constants().find(constant.entry);
        const auto y = b.constants().find(constant.entry);
        if (x != a.constants().end()) {
            constant.oldValue = std::string(bytes::untilNul(x->second.value));
            constant.oldElement = x->second.element;
        }
        if (y != b.constants().end()) {
            constant.newValue = std::string(bytes::untilNul(y->second.value));
            constant.newElement = y->second.element;
        }
        return constant;
    }

    void add(const Difference& where, Change change, const char* subject, const std::string& key,
             const std::optional<std::string>& a, const std::optional<std::string>& b,
             const XmlElement* oldElement, const XmlElement* newElement) {
        // Starts from a copy of where, so the call, block and other context carry over, and only
        // what belongs to this entry is replaced.
        Difference d = where;
        d.change = change;
        d.subject = subject;
        d.entry = key;
        d.oldValue = a;
        d.newValue = b;
        // An entry one file lacks stands, in that file, at the block or
        // settings that would hold it.
        d.oldElement = oldElement ? oldElement : where.oldElement;
        d.newElement = newElement ? newElement : where.newElement;
        list.push_back(std::move(d));
    }

    // The result points into blocks, so it lasts only as long as that vector is left alone. Null
    // when no block has the name.
    static const HostBlock* blockNamed(const std::vector<HostBlock>& blocks,
                                       std::string_view name) {
        for (const HostBlock& block : blocks) {
            if (block.name == name)
                return &block;
        }
        return nullptr;
    }
};

// What ParseSettings gives, and the elements of its entries.
struct Settings {
    // Unset when there is no root or when settingsAsHost gives nothing, which is not the same as a
    // list with no entries.
    std::optional<std::vector<HostEntry>> entries;
    const XmlElement* section = nullptr;
};

Settings settingsOf(const XmlElement* root) {
    Settings settings;
    if (!root)
        return settings;
    settings.entries = settingsAsHost(*root);
    settings.section = settingSection(*root);
    return settings;
}

}  // namespace

// Either root may be null for an absent file, and its contents then count as added or removed. The
// trees have to outlive the result, whose differences point at their elements.
std::vector<Difference> compareFiles(const XmlElement* oldRoot, const XmlElement* newRoot) {
    const HostSide a(oldRoot), b(newRoot);
    Comparison comparison;
    comparison.value("format version", a.header(HeaderValue::kFormatVersion),
                     b.header(HeaderValue::kFormatVersion),
                     a.headerElement(HeaderValue::kFormatVersion),
                     b.headerElement(HeaderValue::kFormatVersion));
    comparison.value("brand", a.header(HeaderValue::kBrand), b.header(HeaderValue::kBrand),
                     a.headerElement(HeaderValue::kBrand), b.headerElement(HeaderValue::kBrand));
    comparison.value("model", a.header(HeaderValue::kModel), b.header(HeaderValue::kModel),
                     a.headerElement(HeaderValue::kModel), b.headerElement(HeaderValue::kModel));
    // Uses HostSide's root and not the one passed in, so a tree that is not device data has no
    // settings here.
    const Settings oldSettings = settingsOf(a.root()), newSettings = settingsOf(b.root());
    // With entries on both sides they are compared one by one; on one side only, a single settings
    // difference stands for all of them; on neither, nothing is reported.
    if (oldSettings.entries && newSettings.entries) {
        Difference where;
        where.subject = "settings";
        where.oldElement = oldSettings.section;
        where.newElement = newSettings.section;
        comparison.entries({*oldSettings.entries, oldSettings.section},
                           {*newSettings.entries, newSettings.section}, where, "setting");
    } else if (oldSettings.entries || newSettings.entries) {
        Difference d;
        d.change = oldSettings.entries ? Change::kRemoved : Change::kAdded;
        d.subject = "settings";
        // When both files are present, the side without settings is one whose tree gives none, so
        // the reason has to differ from that of an absent file.
        d.why = (oldRoot && newRoot) ? "ParseSettings gives null" : "there is no file";
        d.oldElement = oldSettings.section;
        d.newElement = newSettings.section;
        comparison.list.push_back(std::move(d));
    }

    // Every call that can give a text from either file, on both, grouped by
    // the profiles it selects in each.
    const CallSpace space({oldRoot, newRoot});
    // The groups point at calls inside space, so space has to stay alive until the loops below are
    // done.
    const std::vector<CallGroup> groups = groupCalls(space, a, b);
    // The frequency is the first line of every text: said once, where both
    // files render a text that holds it.
    if (a.frequency() && b.frequency() && *a.frequency() != *b.frequency()) {
        // One group that renders in both files is enough, so the search stops at the first.
        bool bothRender = false;
        for (const CallGroup& group : groups) {
            if (a.call(*group.label).blocks && b.call(*group.label).blocks) {
                bothRender = true;
                break;
            }
        }
        // Gives null when the table has no "frequency" key; the difference is then reported
        // without an element for that side.
        const auto definition = [](const HostSide& side) -> const XmlElement* {
            const auto found = side.constants().find("frequency");
            return found == side.constants().end() ? nullptr : found->second.element;
        };
        if (bothRender)
            comparison.value("frequency", a.frequency(), b.frequency(), definition(a),
                             definition(b));
    }
    // Taken once the header, settings and frequency differences are in and before the first call
    // is compared: groupByConstant treats all from here on as call differences and reads their
    // profile.
    const std::size_t callsFrom = comparison.list.size();
    for (const CallGroup& group : groups)
        comparison.calls(group, a, b);
    // Runs once, after all groups, because one constant may explain differences in several of
    // them.
    comparison.groupByConstant(a, b, callsFrom);
    return comparison.list;
}

// Works in two passes, first gathering the elements of all differences and then filling in the
// lines, so that each file is read again at most once. Each file's bytes have to be those its root
// was read from.
void locateDifferences(std::vector<Difference>& differences, const ComparedFile& oldFile,
                       const ComparedFile& newFile) {
    std::vector<const XmlElement*> oldWanted, newWanted;
    // A lambda cannot call itself by name, so it is handed itself as self. The recursion reaches
    // the effects that groupByConstant put under a constant.
    const auto gather = [&](const Difference& d, auto& self) -> void {
        // May be null for a side without an element; ElementLines drops nulls and repeated
        // elements.
        oldWanted.push_back(d.oldElement);
        newWanted.push_back(d.newElement);
        for (const Difference& effect : d.effects)
            self(effect, self);
    };
    for (const Difference& d : differences)
        gather(d, gather);
    // An absent file has no tree to count through, so an empty ElementLines stands in and gives no
    // line for any element.
    const ElementLines oldLines =
        oldFile.root ? ElementLines(oldFile.bytes, *oldFile.root, oldWanted) : ElementLines();
    const ElementLines newLines =
        newFile.root ? ElementLines(newFile.bytes, *newFile.root, newWanted) : ElementLines();
    const auto fill = [&](Difference& d, auto& self) -> void {
        // A null element is never among those looked up, so its line stays unset, like that of an
        // element whose line was not found.
        d.oldLine = oldLines.lineOf(d.oldElement);
        d.newLine = newLines.lineOf(d.newElement);
        for (Difference& effect : d.effects)
            self(effect, self);
    };
    for (Difference& d : differences)
        fill(d, fill);
}

}  // namespace Sonalith::Tool
