// What a host receives from a tuning file, call by call, worked out from the
// tree by the library's own code: the header values, the settings entries, and
// every profile a host can select with the entries of its two blocks, each
// rendered by the library's walk (RenderWalk.h) into a sink that keeps the
// entries and, where the host gets null, says why. diff compares two files by
// it, dump and lint list and check the profiles it finds.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ConstantTable.h"
#include "Selection.h"
#include "XmlElement.h"
#include "host/TuningQuery.h"

namespace Sonalith::Tool {

// An endpoint and one of its profiles.
using Selection = ProfileSelection;

// Every profile of every endpoint under the root, in document order, with
// the narrowest criteria for it (if any) and what those select.
struct ProfileChoice {
    Selection candidate;
    std::optional<TuningQuery> criteria;
    std::optional<Selection> selected;  // the candidate itself when a host can select it
    bool selectable() const { return selected && selected->profile == candidate.profile; }
};
std::vector<ProfileChoice> profileChoices(const Vesk::XmlElement& root);

// One line of a text: name=value, each as the host's text holds it (a name
// or value ends at its first NUL, as the library copies it).
struct HostEntry {
    std::string name;
    std::string value;
};

struct HostBlock {
    std::string name;  // tuning-cp or tuning-vlldp
    std::vector<HostEntry> entries;
};

// Why the profile's text cannot be rendered with table, which gives
// "frequency": the first preset, in rendering order, that names no constant
// ("preset \"x\" of tuning-cp entry \"y\" names no constant"); empty when
// every preset resolves.
std::string missingPreset(const Vesk::XmlElement& profile, const ConstantTable& table);

// What one ParseTuningData call gives.
struct HostProfile {
    TuningQuery criteria;  // what the call asks for; a profile's key between two files
    std::optional<Selection> selection;            // none: no endpoint and profile fit
    std::optional<std::vector<HostBlock>> blocks;  // none: the call gives null
    std::string whyNull;                           // then: the reason
    // When the reason is a constant the text needs and the file lacks: its
    // key ("frequency" for the first line).
    std::optional<std::string> missingConstant;
};

// ParseTuningData on one tree, worked out call by call.
class TuningCalls {
  public:
    explicit TuningCalls(const Vesk::XmlElement& root);
    HostProfile call(const TuningQuery& criteria) const;
    // The endpoint and profile the call selects, if any, without rendering.
    std::optional<Selection> select(const TuningQuery& criteria) const;
    // The first line of every tuning text; none when no constant gives it.
    const std::optional<std::string>& frequency() const { return frequency_; }

  private:
    const Vesk::XmlElement& root_;
    bool tuningRoot_;
    ProfileIndex index_;
    ConstantTable table_;
    std::optional<std::string> frequency_;
};

struct HostView {
    bool tuningRoot = false;                   // false: every query gives null or writes nothing
    std::optional<std::string> formatVersion;  // what GetFormatVersion writes, if anything
    std::optional<std::string> brand, model;   // what GetBrandAndModel writes
    std::optional<std::vector<HostEntry>> settings;  // none: ParseSettings gives null
    std::optional<std::string> frequency;            // the first line of every tuning text
    std::vector<HostProfile> profiles;  // every profile a host can select, in document order
};

HostView viewAsHost(const Vesk::XmlElement& root);

// The settings entries alone, as viewAsHost gives them.
std::optional<std::vector<HostEntry>> settingsAsHost(const Vesk::XmlElement& root);

// A profile's criteria in a message: type/operating_mode/brand/model/profile,
// each part quoted when it is empty or holds a '/', a space or a quote.
std::string profileLabel(const TuningQuery& criteria);

}  // namespace Sonalith::Tool
