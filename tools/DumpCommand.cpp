// sonalith dump: everything a host can receive from the file, each text byte
// for byte as the library returns it.
#include "CommandSupport.h"
#include "Commands.h"
#include "HostView.h"

namespace Sonalith::Tool {

namespace {

// A criterion as a shell word, so that the line can be pasted after
// `sonalith tuning`.
std::string shellWord(const std::string& text) {
    const bool plain = !text.empty() && text.find_first_not_of(
                                            "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
                                            "0123456789_.,:/@%+=-") == std::string::npos;
    if (plain)
        return text;
    std::string word = "'";
    for (char c : text)
        word += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return word + "'";
}

std::string optionsOf(const TuningQuery& q) {
    return "--endpoint-type " + shellWord(q.endpointType) + " --operating-mode " +
           shellWord(q.operatingMode) + " --brand " + shellWord(q.brand) + " --model " +
           shellWord(q.model) + " --profile " + shellWord(q.profileType);
}

struct DumpedProfile {
    TuningQuery criteria;
    std::optional<std::string> text;
    std::string why;
};

std::string headerLine(const char* label, const std::optional<std::string>& value) {
    std::string line(label);
    line.append(16 - line.size(), ' ');
    return line + (value ? *value : std::string("(none)")) + "\n";
}

}  // namespace

int runDump(const Invocation& invocation) {
    TuningSource source(singleFile(invocation));
    const Document document = readOrFail(source, true);
    const Vesk::XmlElement& root = *document.root;
    const Handle handle = openHandle(source);
    const HeaderValues header = headerValues(source, root);
    const Text settings(ParseSettings(handle.get()));
    // The tuning texts from the host view, which works out every call on one
    // constant table and one index of the profiles: a ParseTuningData call per
    // profile builds the table and searches the endpoints each time, which made
    // dump quadratic in the file.
    const HostView view = viewAsHost(root);
    std::vector<DumpedProfile> profiles;
    for (const HostProfile& profile : view.profiles) {
        DumpedProfile dumped{profile.criteria, std::nullopt, std::string()};
        if (profile.blocks && view.frequency)
            dumped.text = tuningText(*view.frequency, *profile.blocks);
        else
            dumped.why = profile.whyNull.empty() ? "ParseTuningData gives null" : profile.whyNull;
        profiles.push_back(std::move(dumped));
    }

    if (invocation.json) {
        JsonStrings strings;
        Json out;
        out["file"] = strings(source.name());
        out["format_version"] = strings(header.formatVersion);
        out["brand"] = strings(header.brand);
        out["model"] = strings(header.model);
        out["settings"] = settings ? strings(std::string_view(settings.get())) : Json();
        Json list = Json::array();
        for (const DumpedProfile& p : profiles) {
            Json object;
            object["endpoint_type"] = strings(p.criteria.endpointType);
            object["operating_mode"] = strings(p.criteria.operatingMode);
            object["brand"] = strings(p.criteria.brand);
            object["model"] = strings(p.criteria.model);
            object["profile"] = strings(p.criteria.profileType);
            object["text"] = strings(p.text);
            object["why"] = p.text ? Json() : strings(p.why);
            list.push_back(std::move(object));
        }
        out["profiles"] = std::move(list);
        writeJson(std::move(out), strings);
        return kSuccess;
    }

    std::string text = headerLine("format version", header.formatVersion);
    text += headerLine("brand", header.brand);
    text += headerLine("model", header.model);
    text += "\nsettings\n";
    text += settings ? std::string(settings.get()) + "\n" : std::string("(null)\n");
    for (const DumpedProfile& p : profiles) {
        text += "\ntuning " + optionsOf(p.criteria) + "\n";
        text += p.text ? *p.text + "\n" : "(null: " + p.why + ")\n";
    }
    writeResult(text);
    return kSuccess;
}

}  // namespace Sonalith::Tool
