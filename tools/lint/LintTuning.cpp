// The findings about what a host gets: the root and its sections, endpoints
// and profiles as ParseTuningData selects them, the entries of the profiles a
// host can select, the settings, the constants, and the values the host
// receives. Positions come from the reading's notes.
#include <algorithm>
#include <map>
#include <set>

#include "Constants.h"
#include "Document.h"
#include "HostView.h"
#include "LintChecks.h"
#include "ShownText.h"
#include "Suggestion.h"

namespace Sonalith::Tool {

namespace {

using Vesk::XmlAttribute;
using Vesk::XmlElement;

bool hasNul(std::string_view text) {
    return text.find('\0') != std::string_view::npos;
}

bool hasLineBreak(std::string_view text) {
    return text.find_first_of("\r\n") != std::string_view::npos;
}

class TuningChecks {
  public:
    TuningChecks(const Reading& reading, LintFindings& findings)
        : reading_(reading),
          root_(*reading.root),
          lines_(reading.bytes),
          findings_(findings),
          table_(constantsOf(root_)) {}

    void run() {
        if (!isTuningRoot(root_)) {
            add(root_, LintCode::kNotDeviceData,
                "the root element is " + angled(root_.name()) +
                    ", not <device_data>: ParseSettings and ParseTuningData give null and the "
                    "header queries write nothing");
            return;
        }
        sections();
        formatVersion();
        endpoints();
        profiles();
        settings();
        constants();
    }

  private:
    void add(const XmlElement& element, LintCode code, std::string message) {
        findings_.add(reading_.offset(element), code, std::move(message));
    }
    void add(const XmlAttribute& attribute, LintCode code, std::string message) {
        findings_.add(reading_.offset(attribute), code, std::move(message));
    }
    std::string place(const XmlElement& element) const {
        return lines_.text(reading_.offset(element));
    }

    // A value the host receives: a NUL ends it there, CR or LF breaks lines.
    void received(const XmlAttribute& attribute, const std::string& what) {
        const std::string_view value = attribute.value();
        if (hasNul(value) && nulReported_.insert(&attribute).second) {
            add(attribute, LintCode::kNulInValue,
                "the value of " + quoted(attribute.name()) + " holds a NUL byte: the host gets " +
                    what + " only up to it, " + quoted(value.substr(0, value.find('\0'))));
        }
        if (hasLineBreak(value)) {
            add(attribute, LintCode::kLineBreakInValue,
                "the value of " + quoted(attribute.name()) + " holds a line break: " + what +
                    " that the host gets spans lines, and breaks the lines of its text");
        }
    }

    // A value a host passes back as a criterion, which ends at a NUL.
    void criterion(const XmlAttribute& attribute, bool required) {
        if (!hasNul(attribute.value()) || !nulReported_.insert(&attribute).second)
            return;
        add(attribute, LintCode::kNulInValue,
            "the value of " + quoted(attribute.name()) +
                " holds a NUL byte, where a host's criterion ends: " +
                (required ? std::string("no call selects this")
                          : "a host selects this only by leaving " + std::string(attribute.name()) +
                                " empty"));
    }

    void sections() {
        static const std::vector<std::string_view> kRead = {"xml_version", "endpoint", "setting",
                                                            "constant"};
        std::set<std::string_view> seen;
        for (const XmlElement& child : root_.children()) {
            const std::string_view name = child.name();
            if (std::find(kRead.begin(), kRead.end(), name) == kRead.end()) {
                add(child, LintCode::kUnknownElement,
                    "the library never reads " + angled(name) + " in <device_data>" +
                        didYouMean(name, kRead));
            } else if (name != "endpoint" && !seen.insert(name).second) {
                add(child, LintCode::kDuplicateSection,
                    "a second " + angled(name) + " in <device_data> is never read: the first, at " +
                        place(*root_.findChild(name)) + ", counts");
            }
        }
    }

    void formatVersion() {
        const XmlElement* version = root_.findChild("xml_version");
        if (!version) {
            add(root_, LintCode::kNoFormatVersion,
                "no <xml_version> in <device_data>: GetFormatVersion writes nothing");
            return;
        }
        const XmlAttribute* value = version->findAttribute("value");
        if (!value) {
            std::string message = "<xml_version> has no value: GetFormatVersion writes nothing";
            if (!version->text().empty())
                message += "; its text " + quoted(version->text()) +
                           " is not read, write value=\"" + shown(version->text()) + "\"";
            add(*version, LintCode::kNoFormatVersion, std::move(message));
            return;
        }
        received(*value, "the format version");
    }

    void endpoints() {
        const XmlElement* first = root_.findChild("endpoint");
        if (!first) {
            add(root_, LintCode::kNoBrandModel,
                "no <endpoint> in <device_data>: GetBrandAndModel writes nothing and no "
                "ParseTuningData call finds a profile");
        } else {
            std::vector<std::string> missing;
            for (const char* name : {"brand", "model"}) {
                if (const XmlAttribute* value = first->findAttribute(name))
                    received(*value, std::string("the ") + name);
                else
                    missing.emplace_back(name);
            }
            if (!missing.empty())
                add(*first, LintCode::kNoBrandModel,
                    "the first <endpoint> has no " + joined(missing, " and no ") +
                        ": GetBrandAndModel writes nothing into the " + joined(missing, " and ") +
                        (missing.size() == 1 ? " buffer" : " buffers"));
        }
        for (const XmlElement& endpoint : root_.children()) {
            if (endpoint.name() != "endpoint")
                continue;
            std::vector<std::string> missing;
            for (const char* name : {"type", "operating_mode", "brand", "model"}) {
                if (const XmlAttribute* value = endpoint.findAttribute(name))
                    criterion(*value, name == std::string_view("type"));
                else
                    missing.emplace_back(name);
            }
            if (!missing.empty())
                add(endpoint, LintCode::kEndpointMissingAttribute,
                    "<endpoint> without " + joined(missing, " and ") +
                        ": no call selects it, not even with empty criteria");
            for (const XmlElement& child : endpoint.children()) {
                if (child.name() != "profile")
                    add(child, LintCode::kUnknownElement,
                        "the library never reads " + angled(child.name()) + " in <endpoint>" +
                            didYouMean(child.name(), {"profile"}));
                else
                    profileShape(child);
            }
        }
    }

    void profileShape(const XmlElement& profile) {
        if (const XmlAttribute* type = profile.findAttribute("type"))
            criterion(*type, true);
        else
            add(profile, LintCode::kProfileMissingType,
                "<profile> without type: no call selects it");
        static const std::vector<std::string_view> kBlocks = {"tuning-cp", "tuning-vlldp"};
        std::set<std::string_view> seen;
        for (const XmlElement& child : profile.children()) {
            const std::string_view name = child.name();
            if (std::find(kBlocks.begin(), kBlocks.end(), name) == kBlocks.end()) {
                add(child, LintCode::kUnknownBlock,
                    "the library never reads " + angled(name) + " in <profile>: only " +
                        "<tuning-cp> and <tuning-vlldp> reach the host" +
                        didYouMean(name, kBlocks));
            } else if (!seen.insert(name).second) {
                add(child, LintCode::kDuplicateSection,
                    "a second " + angled(name) + " in <profile> is never read: the first, at " +
                        place(*profile.findChild(name)) + ", counts");
            }
        }
    }

    void profiles() {
        for (const ProfileChoice& choice : profileChoices(root_)) {
            if (!choice.criteria)
                continue;  // missing attributes and NUL bytes are reported as such
            const XmlElement& profile = *choice.candidate.profile;
            if (choice.selectable()) {
                entries(profile, profileLabel(*choice.criteria));
                continue;
            }
            const Selection& selected = *choice.selected;
            if (selected.endpoint == choice.candidate.endpoint) {
                add(profile, LintCode::kUnreachableProfile,
                    "an earlier <profile> of type " + quoted(choice.criteria->profileType) +
                        " in this <endpoint>, at " + place(*selected.profile) +
                        ", is always selected: this one never is");
            } else {
                add(profile, LintCode::kUnreachableProfile,
                    "the criteria of this profile, " + profileLabel(*choice.criteria) +
                        ", select the one at " + place(*selected.profile) +
                        " (in the <endpoint> at " + place(*selected.endpoint) +
                        ") first: this one is never selected");
            }
        }
    }

    void entries(const XmlElement& profile, const std::string& label) {
        for (const char* blockName : {"tuning-cp", "tuning-vlldp"}) {
            const XmlElement* block = profile.findChild(blockName);
            if (!block)
                continue;
            for (const XmlElement& entry : block->children()) {
                if (entry.children().empty()) {
                    value(entry, "entry " + angled(entry.name()), shown(entry.name()) + "=", label);
                    continue;
                }
                for (const XmlElement& item : entry.children())
                    value(item, "sub-entry " + angled(item.name()) + " of " + angled(entry.name()),
                          "[" + shown(item.name()) + ":]", label);
            }
        }
    }

    // An entry's or sub-entry's value, by its first attribute.
    void value(const XmlElement& element, const std::string& what, const std::string& empty,
               const std::string& label) {
        const auto attributes = element.attributes();
        if (attributes.empty()) {
            add(element, LintCode::kEntryWithoutValue,
                what + " has no attribute: the host gets " + quoted(empty));
            return;
        }
        const XmlAttribute& first = attributes[0];
        if (first.name() == "value") {
            received(first, "the value");
            return;
        }
        if (first.name() == "preset") {
            if (!findConstant(table_, first.value())) {
                add(first, LintCode::kMissingConstant,
                    "preset " + quoted(first.value()) +
                        " names no constant: ParseTuningData gives null for " + label +
                        didYouMean(first.value(), constantNames()));
            } else {
                used_.emplace(first.value());
            }
            return;
        }
        std::string message = what + " starts with attribute " + quoted(first.name()) +
                              ", not value or preset: the host gets " + quoted(empty);
        for (const XmlAttribute& later : attributes) {
            if (later.name() == "value" || later.name() == "preset") {
                message += "; put " + std::string(later.name()) + " first";
                break;
            }
        }
        add(element, LintCode::kEntryWithoutValue, std::move(message));
    }

    void settings() {
        const XmlElement* setting = root_.findChild("setting");
        if (!setting)
            return;
        for (const XmlElement& child : setting->children()) {
            if (const XmlAttribute* value = child.findAttribute("value")) {
                received(*value, "the setting");
                continue;
            }
            std::string message = "setting " + angled(child.name()) +
                                  " has no value: the host gets " +
                                  quoted(std::string(child.name()) + "=");
            for (const XmlAttribute& attribute : child.attributes()) {
                const std::string suggestion = didYouMean(attribute.name(), {"value"});
                if (!suggestion.empty()) {
                    message += "; " + quoted(attribute.name()) + suggestion.substr(1);
                    break;
                }
            }
            add(child, LintCode::kSettingWithoutValue, std::move(message));
        }
    }

    void constants() {
        const std::vector<ConstantDefinition> definitions = constantDefinitions(root_);
        // The definition that counts for each key: the last one.
        std::map<std::string, const XmlAttribute*> last;
        for (const ConstantDefinition& definition : definitions) {
            if (definition.attribute)
                last[definition.key] = definition.attribute;
        }
        std::map<std::string, const XmlElement*> defined;  // key: its first definition
        for (const ConstantDefinition& definition : definitions) {
            const XmlElement& element = *definition.element;
            if (!definition.attribute) {
                add(element, LintCode::kConstantWithoutValue,
                    "constant " + angled(element.name()) +
                        " has none of target, gain, fs_48000: it is skipped");
                continue;
            }
            // Its value reaches a host when it counts and the frequency line or a
            // selectable profile's preset takes it.
            if (last.at(definition.key) == definition.attribute &&
                (definition.key == "frequency" || used_.count(definition.key)))
                received(*definition.attribute, "the constant");
            const auto [earlier, first] = defined.emplace(definition.key, &element);
            if (!first) {
                if (definition.key == "frequency")
                    add(element, LintCode::kConstantRedefined,
                        "\"frequency\" is given again, by " + angled(element.name()) +
                            " (first by " + angled(earlier->second->name()) + " at " +
                            place(*earlier->second) + "): the last one counts");
                else
                    add(element, LintCode::kConstantRedefined,
                        "constant " + quoted(definition.key) + " is defined again (first at " +
                            place(*earlier->second) + "): the last definition counts");
            }
        }
        if (findConstant(table_, "frequency"))
            return;
        if (const XmlElement* constant = root_.findChild("constant"))
            add(*constant, LintCode::kNoFrequency,
                "no child of <constant> has fs_48000 without target or gain: no constant gives "
                "\"frequency\", so every ParseTuningData gives null");
        else
            add(root_, LintCode::kNoFrequency,
                "no <constant> in <device_data>: no constant gives \"frequency\", so every "
                "ParseTuningData gives null");
    }

    std::vector<std::string_view> constantNames() {
        if (names_.empty()) {
            for (const ConstantDefinition& definition : constantDefinitions(root_)) {
                if (definition.attribute)
                    names_.push_back(definition.key);
            }
        }
        return {names_.begin(), names_.end()};
    }

    static std::string joined(const std::vector<std::string>& parts, const char* separator) {
        std::string text;
        for (const std::string& part : parts)
            text += (text.empty() ? "" : separator) + part;
        return text;
    }

    const Reading& reading_;
    const XmlElement& root_;
    LineIndex lines_;
    LintFindings& findings_;
    const ConstantTable table_;
    std::set<const XmlAttribute*> nulReported_;
    std::vector<std::string> names_;
    std::set<std::string, std::less<>> used_;  // constants that presets take
};

}  // namespace

void checkTuning(const Reading& reading, LintFindings& findings) {
    TuningChecks(reading, findings).run();
}

}  // namespace Sonalith::Tool
