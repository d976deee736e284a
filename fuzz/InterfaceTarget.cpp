// The seven exports on arbitrary bytes written to a file. The reader's own tree
// of the same bytes is the oracle for what the exports may return: a handle
// exactly when the reader succeeds, header values exactly as the tree holds
// them (cut at a NUL, or the empty string when they do not fit), and settings
// and tuning texts as worked out from the tree apart from the renderers.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#ifdef _WIN32
#include <process.h>
#else
#include <unistd.h>
#endif

#include "FuzzTargets.h"
#include "Parser.h"
#include "XmlElement.h"
#include "sonalith.h"

namespace SonalithFuzz {

namespace {

using Vesk::XmlElement;

// One scratch file per process, so that parallel fuzz workers never share one.
const std::string& scratchPath() {
#ifdef _WIN32
    const int pid = _getpid();
#else
    const int pid = static_cast<int>(getpid());
#endif
    static const std::string path =
        (std::filesystem::temp_directory_path() / ("sonalith-fuzz-" + std::to_string(pid) + ".xml"))
            .string();
    return path;
}

void writeFile(const std::string& path, const std::uint8_t* data, std::size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    check(static_cast<bool>(out), "the scratch file is written");
}

XmlElement::Ptr readTree(const std::uint8_t* data, std::size_t size) {
    try {
        Vesk::Parser parser(reinterpret_cast<const char*>(data), size);
        return XmlElement::read(parser);
    } catch (const std::exception&) {
        return nullptr;
    }
}

// A C string as the host sees it: the bytes up to the first NUL.
std::string cText(std::string_view text) {
    return std::string(text.substr(0, text.find('\0')));
}

std::optional<std::string> attributeText(const XmlElement* element, const char* name) {
    const Vesk::XmlAttribute* attribute = element ? element->findAttribute(name) : nullptr;
    if (!attribute)
        return std::nullopt;
    return cText(attribute->value());
}

// Takes a returned text and frees it. (Values are copied verbatim, line breaks
// included, so a text may well end in one.)
std::optional<std::string> take(char* text) {
    if (!text)
        return std::nullopt;
    std::string copy(text);
    FreeBuffer(text);
    return copy;
}

struct Criteria {
    std::string endpointType, operatingMode, brand, model, profileType;
};

using Table = std::map<std::string, std::string, std::less<>>;

// The constants of a device_data tree, worked out apart from the library.
Table expectedConstants(const XmlElement& root) {
    Table table;
    const XmlElement* constants = root.findChild("constant");
    if (!constants)
        return table;
    for (const XmlElement& c : constants->children()) {
        if (const Vesk::XmlAttribute* target = c.findAttribute("target")) {
            table[std::string(c.name())] = std::string(target->value());
        } else if (const Vesk::XmlAttribute* gain = c.findAttribute("gain")) {
            table[std::string(c.name())] = std::string(gain->value());
        } else if (const Vesk::XmlAttribute* rate = c.findAttribute("fs_48000")) {
            table["frequency"] = std::string(rate->value());
        }
    }
    return table;
}

bool attributeEquals(const XmlElement& e, const char* name, const std::string& wanted,
                     bool emptyMatchesAny) {
    const Vesk::XmlAttribute* a = e.findAttribute(name);
    return a && ((emptyMatchesAny && wanted.empty()) || a->value() == wanted);
}

// An entry's value: its first attribute "value", or the constant its first
// attribute "preset" names; nullopt for a missing constant.
std::optional<std::string> entryValue(const XmlElement& e, const Table& table) {
    if (e.attributes().empty())
        return std::string();
    const Vesk::XmlAttribute& first = e.attributes()[0];
    if (first.name() == "value")
        return cText(first.value());
    if (first.name() != "preset")
        return std::string();
    const auto found = table.find(first.value());
    if (found == table.end())
        return std::nullopt;
    return cText(found->second);
}

// The tuning text for the criteria, worked out apart from the renderers.
std::optional<std::string> expectedTuning(const XmlElement& root, const Criteria& c) {
    const Table table = expectedConstants(root);
    const XmlElement* selected = nullptr;
    for (const XmlElement& endpoint : root.children()) {
        if (selected)
            break;
        if (endpoint.name() != "endpoint" ||
            !attributeEquals(endpoint, "type", c.endpointType, false) ||
            !attributeEquals(endpoint, "operating_mode", c.operatingMode, true) ||
            !attributeEquals(endpoint, "brand", c.brand, true) ||
            !attributeEquals(endpoint, "model", c.model, true))
            continue;
        for (const XmlElement& profile : endpoint.children()) {
            if (profile.name() == "profile" &&
                attributeEquals(profile, "type", c.profileType, false)) {
                selected = &profile;
                break;
            }
        }
    }
    if (!selected)
        return std::nullopt;
    const auto frequency = table.find("frequency");
    if (frequency == table.end())
        return std::nullopt;
    std::string text = "frequency=" + cText(frequency->second);
    for (const char* blockName : {"tuning-cp", "tuning-vlldp"}) {
        const XmlElement* block = selected->findChild(blockName);
        if (!block)
            continue;
        text += std::string("\r\n\r\n[") + blockName + "] :";
        for (const XmlElement& entry : block->children()) {
            std::string value;
            if (entry.childCount() == 0) {
                const auto v = entryValue(entry, table);
                if (!v)
                    return std::nullopt;
                value = *v;
            } else {
                std::string items;
                for (const XmlElement& item : entry.children()) {
                    const auto v = entryValue(item, table);
                    if (!v)
                        return std::nullopt;
                    items += "[" + std::string(item.name()) + ":" + *v + "]";
                }
                value = cText(items);
            }
            text += "\r\n" + cText(entry.name()) + "=" + value;
        }
    }
    return text;
}

// The settings text of a device_data tree: a line "name=value" per child of
// the first "setting" element, value empty when the child has none.
std::string expectedSettings(const XmlElement& root) {
    std::string text;
    const XmlElement* settings = root.findChild("setting");
    if (!settings)
        return text;
    for (const XmlElement& setting : settings->children()) {
        if (&setting != &*settings->children().begin())
            text += "\r\n";
        text += cText(setting.name()) + "=" + attributeText(&setting, "value").value_or("");
    }
    return text;
}

constexpr unsigned char kUntouched = 0xA5;

// Calls write(buffer, size) on a buffer of exactly max(size, 1) bytes (so that
// the address sanitizer sees any byte written past it) and returns what it
// holds: nullopt when no byte was touched.
template <class Write>
std::optional<std::string> bounded(std::int32_t size, Write write) {
    const std::size_t bytes = size > 0 ? static_cast<std::size_t>(size) : 1;
    std::vector<unsigned char> buffer(bytes, kUntouched);
    write(reinterpret_cast<char*>(buffer.data()), size);
    bool touched = false;
    for (unsigned char b : buffer)
        touched = touched || b != kUntouched;
    if (!touched)
        return std::nullopt;
    check(size > 0, "a size of 0 or less writes nothing");
    const void* nul = std::memchr(buffer.data(), 0, bytes);
    check(nul != nullptr, "a written buffer holds its NUL within the size");
    return std::string(reinterpret_cast<const char*>(buffer.data()),
                       static_cast<const unsigned char*>(nul) - buffer.data());
}

// What a host buffer of the size must hold when the value is expected.
std::optional<std::string> fitted(const std::optional<std::string>& expected, std::int32_t size) {
    if (!expected || size <= 0)
        return std::nullopt;
    if (expected->size() < static_cast<std::size_t>(size))
        return expected;
    return std::string();
}

std::vector<std::int32_t> oddSizes(const std::optional<std::string>& value) {
    std::vector<std::int32_t> sizes{INT32_MIN, -1, 0, 1, 2, 4096};
    if (value) {
        const auto length = static_cast<std::int32_t>(value->size());
        sizes.push_back(length);
        sizes.push_back(length + 1);
    }
    return sizes;
}

void checkHeaderQueries(const std::string& path, const XmlElement* deviceData) {
    const XmlElement* version = deviceData ? deviceData->findChild("xml_version") : nullptr;
    const std::optional<std::string> expectedVersion = attributeText(version, "value");
    for (std::int32_t size : oddSizes(expectedVersion)) {
        const auto got = bounded(
            size, [&](char* buffer, std::int32_t n) { GetFormatVersion(path.c_str(), buffer, n); });
        check(got == fitted(expectedVersion, size), "GetFormatVersion writes the value or nothing");
    }
    GetFormatVersion(path.c_str(), nullptr, 64);

    const XmlElement* endpoint = deviceData ? deviceData->findChild("endpoint") : nullptr;
    const std::optional<std::string> expectedBrand = attributeText(endpoint, "brand");
    const std::optional<std::string> expectedModel = attributeText(endpoint, "model");
    const std::vector<std::int32_t> brandSizes = oddSizes(expectedBrand);
    const std::vector<std::int32_t> modelSizes = oddSizes(expectedModel);
    for (std::size_t i = 0; i < std::max(brandSizes.size(), modelSizes.size()); ++i) {
        const std::int32_t brandSize = brandSizes[i % brandSizes.size()];
        const std::int32_t modelSize = modelSizes[(i * 3 + 1) % modelSizes.size()];
        std::optional<std::string> model;
        const auto brand = bounded(brandSize, [&](char* brandBuffer, std::int32_t n) {
            model = bounded(modelSize, [&](char* modelBuffer, std::int32_t m) {
                GetBrandAndModel(path.c_str(), brandBuffer, n, modelBuffer, m);
            });
        });
        check(brand == fitted(expectedBrand, brandSize), "GetBrandAndModel writes the brand");
        check(model == fitted(expectedModel, modelSize), "GetBrandAndModel writes the model");
    }
    GetBrandAndModel(path.c_str(), nullptr, 16, nullptr, 16);
}

// Criteria that name the document's own endpoints and profiles, and near misses
// of them: criteria left open, one byte more, one byte less, another letter case.
std::vector<Criteria> criteriaFor(const XmlElement& root) {
    std::vector<Criteria> all{{}};
    std::size_t endpoints = 0;
    for (const XmlElement& endpoint : root.children()) {
        if (endpoint.name() != "endpoint" || ++endpoints > 4)
            continue;
        Criteria own{attributeText(&endpoint, "type").value_or(""),
                     attributeText(&endpoint, "operating_mode").value_or(""),
                     attributeText(&endpoint, "brand").value_or(""),
                     attributeText(&endpoint, "model").value_or(""), ""};
        std::size_t profiles = 0;
        for (const XmlElement& profile : endpoint.children()) {
            if (profile.name() != "profile" || ++profiles > 4)
                continue;
            own.profileType = attributeText(&profile, "type").value_or("");
            all.push_back(own);
            Criteria open = own;
            open.operatingMode = open.brand = open.model = "";
            all.push_back(open);
            Criteria longer = own;
            longer.endpointType += "x";
            all.push_back(longer);
            Criteria shorter = own;
            if (!shorter.profileType.empty())
                shorter.profileType.pop_back();
            all.push_back(shorter);
            Criteria otherCase = own;
            for (char& c : otherCase.brand)
                c = static_cast<char>(c ^ 0x20);
            all.push_back(otherCase);
        }
    }
    // The host passes C strings: a criterion ends at its first NUL (a space
    // whose case was flipped is one).
    for (Criteria& c : all) {
        for (std::string* s :
             {&c.endpointType, &c.operatingMode, &c.brand, &c.model, &c.profileType})
            *s = cText(*s);
    }
    return all;
}

void checkRenderers(SonalithTuningFile* handle, const XmlElement& root) {
    const bool tuningFile = root.name() == "device_data";
    const std::optional<std::string> settings = take(ParseSettings(handle));
    check(settings.has_value() == tuningFile, "ParseSettings gives text exactly for device_data");
    check(!settings || *settings == expectedSettings(root), "ParseSettings renders every setting");
    check(take(ParseSettings(handle)) == settings, "ParseSettings gives the same text twice");

    for (const Criteria& c : criteriaFor(root)) {
        const auto once =
            take(ParseTuningData(handle, c.endpointType.c_str(), c.operatingMode.c_str(),
                                 c.brand.c_str(), c.model.c_str(), c.profileType.c_str()));
        check(tuningFile || !once, "ParseTuningData refuses a root other than device_data");
        check(!tuningFile || once == expectedTuning(root, c),
              "ParseTuningData selects and renders the profile");
        const auto twice =
            take(ParseTuningData(handle, c.endpointType.c_str(), c.operatingMode.c_str(),
                                 c.brand.c_str(), c.model.c_str(), c.profileType.c_str()));
        check(once == twice, "ParseTuningData gives the same text twice");
    }
    check(ParseTuningData(handle, nullptr, "", "", "", "") == nullptr &&
              ParseTuningData(handle, "", "", "", "", nullptr) == nullptr,
          "ParseTuningData refuses null criteria");
}

}  // namespace

void exerciseInterface(const std::uint8_t* data, std::size_t size) {
    const std::string& path = scratchPath();
    writeFile(path, data, size);
    const XmlElement::Ptr tree = readTree(data, size);

    SonalithTuningFile* handle = OpenTuningFile(path.c_str());
    check((handle != nullptr) == (tree != nullptr), "a handle exactly when the reader succeeds");
    if (handle) {
        checkRenderers(handle, *tree);
        CloseTuningFile(handle);
    }

    const bool tuningFile = tree && tree->name() == "device_data";
    checkHeaderQueries(path, tuningFile ? tree.get() : nullptr);

    check(OpenTuningFile(nullptr) == nullptr, "a null path gives no handle");
    check(ParseSettings(nullptr) == nullptr, "a null handle gives no settings");
    CloseTuningFile(nullptr);
    FreeBuffer(nullptr);
    std::remove(path.c_str());
}

}  // namespace SonalithFuzz
