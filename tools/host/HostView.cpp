/*
 * Replays on a parsed tree what the library's calls would hand a host. The library's render walks
 * push entries into a HostSink, which gathers them as strings grouped by block and, when a walk
 * stops at a missing constant, records the reason. TuningCalls prepares the profile index, the
 * constant table and the frequency once per tree, so that many calls can be answered from them.
 * viewAsHost combines the header values, the settings and one call per selectable profile.
 * Selections point into the tree, so the tree must outlive them.
 */
#include "host/HostView.h"

#include "ConstantDefinitions.h"
#include "HeaderQueries.h"
#include "RenderWalk.h"
#include "source/Document.h"
#include "source/ShownText.h"

namespace Sonalith::Tool {

namespace {

using Vesk::XmlElement;

// The entries the library's walks give, as the host's text holds them, and
// the reason a walk stopped at a missing constant.
class HostSink {
  public:
    static constexpr bool kCutsAtNul = true;

    const std::string* constant(const ConstantTable& table, std::string_view key) {
        return findConstant(table, key);
    }
    // Opens a block; from here target() sends entries into it until the next header.
    bool header(std::string_view blockName, std::size_t) {
        blocks.push_back({std::string(blockName), {}});
        return true;
    }
    bool entry(std::string_view name, std::string_view value) {
        target().push_back({std::string(name), std::string(value)});
        return true;
    }
    // A composite grows in pending_ and joins the entries only at endComposite: items a:1 and b:2
    // give the value [a:1][b:2]. The assignment also resets pending_, which the previous
    // endComposite left moved from.
    bool beginComposite(std::string_view name) {
        pending_ = {std::string(name), std::string()};
        return true;
    }
    bool item(std::string_view name, std::string_view value) {
        pending_.value.append("[").append(name).append(":").append(value).append("]");
        return true;
    }
    // Leaves the bracket open, without a value: a cut item c after [a:1] gives [a:1][c.
    bool itemCut(std::string_view name) {
        pending_.value.append("[").append(name);
        return true;
    }
    bool endComposite() {
        target().push_back(std::move(pending_));
        return true;
    }
    // A null block means the frequency line lacks its constant, so the return must come before
    // entry is read. The item is set only when the preset belongs to one, shown as entry/item.
    void missing(const MissingConstant& constant) {
        missingKey = std::string(constant.key);
        if (!constant.block) {
            why = "no constant gives \"frequency\"";
            return;
        }
        std::string where(constant.entry->name());
        if (constant.item)
            where.append("/").append(constant.item->name());
        why = "preset " + quoted(constant.key) + " of " + std::string(constant.block->name()) +
              " entry " + quoted(where) + " names no constant";
    }

    std::vector<HostEntry> entries;  // before the first block
    std::vector<HostBlock> blocks;
    std::string why;
    std::optional<std::string> missingKey;

  private:
    // settingsAsHost reads entries and TuningCalls::call reads blocks, so the list chosen here
    // decides which of them sees an entry.
    std::vector<HostEntry>& target() { return blocks.empty() ? entries : blocks.back().entries; }

    HostEntry pending_;
};

std::optional<std::string> headerString(const XmlElement& root, HeaderValue which) {
    const std::optional<std::string_view> text = headerText(root, which);
    if (!text)
        return std::nullopt;
    return std::string(*text);
}

bool needsQuotes(std::string_view part) {
    return part.empty() || part.find_first_of("/ \"") != std::string_view::npos;
}

}  // namespace

// Renders the profile only for the reason: the blocks are thrown away, and why stays empty unless
// the walk reports a missing constant.
std::string missingPreset(const XmlElement& profile, const ConstantTable& table) {
    HostSink sink;
    renderProfile(profile, table, sink);
    return sink.why;
}

std::vector<ProfileChoice> profileChoices(const XmlElement& root) {
    const ProfileIndex index(root);
    std::vector<ProfileChoice> choices;
    forEachProfile(root, [&](const XmlElement& endpoint, const XmlElement& profile) {
        // Without criteria nothing gets selected and selectable() is false. With them the index
        // may still pick another profile, which selectable() detects by comparing addresses.
        ProfileChoice choice{{&endpoint, &profile}, narrowestCriteria(endpoint, profile), {}};
        if (choice.criteria)
            choice.selected = index.select(*choice.criteria);
        choices.push_back(std::move(choice));
    });
    return choices;
}

TuningCalls::TuningCalls(const XmlElement& root)
    : root_(root), tuningRoot_(isDeviceData(root)), index_(root), table_(constantsOf(root)) {
    if (const std::string* frequency = findConstant(table_, "frequency"))
        frequency_ = std::string(bytes::untilNul(*frequency));
}

HostProfile TuningCalls::call(const TuningQuery& criteria) const {
    HostProfile result{criteria, std::nullopt, std::nullopt, std::string(), std::nullopt};
    if (!tuningRoot_) {
        result.whyNull = "the root element is " + quoted(root_.name()) + ", not \"device_data\"";
        return result;
    }
    result.selection = index_.select(criteria);
    if (!result.selection) {
        result.whyNull = "no endpoint and profile fit these criteria";
        return result;
    }
    HostSink sink;
    // The selection stays set when rendering fails, so a caller can tell a profile that cannot be
    // rendered from criteria that nothing fits.
    if (renderProfile(*result.selection->profile, table_, sink))
        result.blocks = std::move(sink.blocks);
    else {
        result.whyNull = std::move(sink.why);
        result.missingConstant = std::move(sink.missingKey);
    }
    return result;
}

std::optional<Selection> TuningCalls::select(const TuningQuery& criteria) const {
    // The same root test as in call(), so that both agree on a root of another name.
    if (!tuningRoot_)
        return std::nullopt;
    return index_.select(criteria);
}

HostView viewAsHost(const XmlElement& root) {
    HostView view;
    view.tuningRoot = isDeviceData(root);
    if (!view.tuningRoot)
        return view;
    view.formatVersion = headerString(root, HeaderValue::kFormatVersion);
    view.brand = headerString(root, HeaderValue::kBrand);
    view.model = headerString(root, HeaderValue::kModel);

    view.settings = settingsAsHost(root);

    const TuningCalls calls(root);
    view.frequency = calls.frequency();
    for (const ProfileChoice& choice : profileChoices(root)) {
        // A profile that has no criteria, or whose criteria lead to another profile, is left out.
        if (choice.selectable())
            view.profiles.push_back(calls.call(*choice.criteria));
    }
    return view;
}

std::optional<std::vector<HostEntry>> settingsAsHost(const XmlElement& root) {
    if (!isDeviceData(root))
        return std::nullopt;
    HostSink settings;
    renderSettingsTo(root, settings);
    // A member of a local is not moved on return by itself; without std::move the entries would be
    // copied. An empty list differs from none, which stands for a root of another name.
    return std::move(settings.entries);
}

std::string profileLabel(const TuningQuery& criteria) {
    std::string label;
    for (const std::string* part : {&criteria.endpointType, &criteria.operatingMode,
                                    &criteria.brand, &criteria.model, &criteria.profileType}) {
        // An empty part comes out as two quotes, so label is empty only before the first part and
        // no slash gets lost: a, nothing, b c, d, e give a/""/"b c"/d/e.
        if (!label.empty())
            label += "/";
        label += needsQuotes(*part) ? quoted(*part) : shown(*part);
    }
    return label;
}

}  // namespace Sonalith::Tool
