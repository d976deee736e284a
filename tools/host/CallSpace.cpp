/*
 * Builds the calls worth asking of a set of trees. The criteria that may be empty are numbered by
 * their place among the open ones of kCriteria, and that number is the bit each has in an
 * EmptyChoice. The constructor gathers the narrowest criteria of the profiles in each device data
 * root, then empties them choice by choice, and insert keeps a call only the first time it comes
 * up. The functions that read or set bits go through open(), so they agree on the numbering.
 */
#include "host/CallSpace.h"

#include <algorithm>
#include <bitset>
#include <functional>
#include <utility>

#include "Selection.h"

namespace Sonalith::Tool {

namespace {

// The places in kCriteria of the criteria a host may leave empty.
std::vector<std::size_t> openCriteria() {
    std::vector<std::size_t> places;
    for (std::size_t i = 0; i < kCriteria.size(); ++i) {
        if (kCriteria[i].emptyMatchesAny)
            places.push_back(i);
    }
    return places;
}

// Built on the first call and then kept, so a criterion's place, and with it the meaning of its
// bit, is fixed for the run.
const std::vector<std::size_t>& open() {
    static const std::vector<std::size_t> places = openCriteria();
    return places;
}

}  // namespace

const std::vector<EmptyChoice>& emptyChoices() {
    static const std::vector<EmptyChoice> choices = [] {
        std::vector<EmptyChoice> all;
        for (EmptyChoice choice = 0; choice < (EmptyChoice(1) << open().size()); ++choice)
            all.push_back(choice);
        // With three open criteria the loop gives 0 to 7, and the stable sort by the number of
        // bits set makes that 0, 1, 2, 4, 3, 5, 6, 7.
        std::stable_sort(all.begin(), all.end(), [](EmptyChoice a, EmptyChoice b) {
            return std::bitset<32>(a).count() < std::bitset<32>(b).count();
        });
        return all;
    }();
    return choices;
}

TuningQuery leftEmpty(TuningQuery criteria, EmptyChoice choice) {
    for (std::size_t bit = 0; bit < open().size(); ++bit) {
        if (choice & (EmptyChoice(1) << bit))
            (criteria.*kCriteria[open()[bit]].wanted).clear();
    }
    return criteria;
}

EmptyChoice emptiedFrom(const TuningQuery& own, const TuningQuery& call) {
    EmptyChoice choice = 0;
    for (std::size_t bit = 0; bit < open().size(); ++bit) {
        const auto wanted = kCriteria[open()[bit]].wanted;
        if ((call.*wanted).empty() && !(own.*wanted).empty())
            choice |= EmptyChoice(1) << bit;
    }
    return choice;
}

std::vector<std::string_view> choiceNames(EmptyChoice choice) {
    std::vector<std::string_view> names;
    for (std::size_t bit = 0; bit < open().size(); ++bit) {
        if (choice & (EmptyChoice(1) << bit))
            names.push_back(kCriteria[open()[bit]].attribute);
    }
    return names;
}

std::size_t CallSpace::KeyHash::operator()(const Key& key) const {
    std::size_t hash = 0;
    for (const std::string_view part : key)
        hash = hash * 31 + std::hash<std::string_view>()(part);
    return hash;
}

CallSpace::CallSpace(const std::vector<const Vesk::XmlElement*>& roots) {
    std::vector<TuningQuery> own;
    for (const Vesk::XmlElement* root : roots) {
        if (!root || !isDeviceData(*root))
            continue;
        forEachProfile(*root,
                       [&](const Vesk::XmlElement& endpoint, const Vesk::XmlElement& profile) {
                           if (auto criteria = narrowestCriteria(endpoint, profile))
                               own.push_back(std::move(*criteria));
                       });
    }
    for (const EmptyChoice choice : emptyChoices()) {
        for (const TuningQuery& criteria : own) {
            // For a profile with no brand, the choice of brand alone changes nothing, so
            // emptiedFrom gives 0 and the call is skipped.
            TuningQuery call = leftEmpty(criteria, choice);
            // A choice that empties a criterion the profile has empty already
            // gives a narrower choice's call.
            if (emptiedFrom(criteria, call) == choice)
                insert(std::move(call));
        }
    }
}

void CallSpace::insert(TuningQuery call) {
    Key key;
    for (std::size_t i = 0; i < kCriteria.size(); ++i)
        key[i] = call.*kCriteria[i].wanted;
    if (seen_.count(key))
        return;
    calls_.push_back(std::move(call));
    // The move may leave key's views on strings that are gone, so the key is built again from the
    // stored call before seen_ keeps it.
    const TuningQuery& kept = calls_.back();
    for (std::size_t i = 0; i < kCriteria.size(); ++i)
        key[i] = kept.*kCriteria[i].wanted;
    seen_.insert(key);
}

}  // namespace Sonalith::Tool
