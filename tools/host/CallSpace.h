// Every ParseTuningData call that can give a text: a call gives one only when
// some profile's values, with the criteria the call leaves empty left out,
// are the call's criteria, so the calls worth asking of a file are each
// profile's narrowest criteria under each choice of empty operating mode,
// brand and model. Any other call gives null from every file.
//
// The choices come from the library's table of criteria (kCriteria), and
// each call is answered by the library's ProfileIndex: nothing here knows the
// selection rule beyond which criteria may be left empty.
#pragma once

#include <array>
#include <cstddef>
#include <deque>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "XmlElement.h"
#include "host/TuningQuery.h"

namespace Sonalith::Tool {

// A choice of the criteria that a host may leave empty, as bits: 1 << the
// criterion's place among those that may (the operating mode, brand, model).
using EmptyChoice = unsigned;

// Every choice, narrowest first: none, then each one alone, then pairs, then
// all of them.
const std::vector<EmptyChoice>& emptyChoices();

// criteria with the criteria of choice made empty.
TuningQuery leftEmpty(TuningQuery criteria, EmptyChoice choice);

// The choice of criteria that call leaves empty and own does not: the
// criteria own would have to leave empty to be call.
EmptyChoice emptiedFrom(const TuningQuery& own, const TuningQuery& call);

// The names of the criteria of a choice, in the order of the arguments
// ("operating_mode", "brand", "model").
std::vector<std::string_view> choiceNames(EmptyChoice choice);

// The calls that can give a text from any of the trees (a null tree holds
// none), each once: first every profile's narrowest criteria in document
// order, the trees in their order, then the same under each wider choice.
class CallSpace {
  public:
    explicit CallSpace(const std::vector<const Vesk::XmlElement*>& roots);
    const std::deque<TuningQuery>& calls() const { return calls_; }

  private:
    using Key = std::array<std::string_view, 5>;
    struct KeyHash {
        std::size_t operator()(const Key& key) const;
    };
    void insert(TuningQuery call);

    // A deque, so that the keys of seen_, which view its strings, stay valid.
    std::deque<TuningQuery> calls_;
    std::unordered_set<Key, KeyHash> seen_;
};

}  // namespace Sonalith::Tool
