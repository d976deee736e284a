/*
 * Builds a tuning document in one string: constants and settings first, then whole endpoints until
 * the target size is reached. makeDenseDocument turns the shape into counts, and a Writer appends
 * the lines to its DenseDocument. Offsets are taken from the string's size just before a line is
 * appended, so they hold for any line end. One Sequence supplies the varying values, so an added
 * or reordered draw changes what follows.
 */
#include "DenseDocument.h"

#include <cstdint>
#include <cstdio>

namespace testing_dense {

namespace {

// head defines g0 to g31 and t0 to t31 from these counts and entries draws its presets below them;
// a preset naming a missing constant would make ParseTuningData return null.
constexpr int kGains = 32;
constexpr int kTargets = 32;
constexpr const char* kEndpointTypes[] = {"speaker", "headphone", "receiver", "hdmi"};
constexpr const char* kModes[] = {"normal", "stereo", "night"};

// A fixed linear congruential sequence: the same bytes on every run.
class Sequence {
  public:
    std::uint32_t next(std::uint32_t bound) {
        state_ = state_ * 1664525u + 1013904223u;
        // The low eight bits are dropped because, modulo 2^32, they repeat after short periods.
        // bound must not be zero; results run from 0 to bound - 1.
        return (state_ >> 8) % bound;
    }

  private:
    std::uint32_t state_ = 20261230u;
};

template <class... Args>
std::string format(const char* pattern, Args... args) {
    char text[256];
    const int n = std::snprintf(text, sizeof text, pattern, args...);
    return std::string(text, n > 0 ? static_cast<std::size_t>(n) : 0);
}

class Writer {
  public:
    Writer(std::size_t targetBytes, std::string lineEnd, DenseDocument& document)
        : lineEnd_(std::move(lineEnd)), document_(document) {
        document_.bytes.reserve(targetBytes + 4096);
    }

    std::size_t size() const { return document_.bytes.size(); }
    void line(const std::string& text) { document_.bytes += text + lineEnd_; }

    void head(std::size_t settings) {
        line("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
        line("<!-- dense tuning data, generated; not a real device -->");
        line("<device_data>");
        line("<xml_version value=\"3.0\"/>");
        line("<constant>");
        // Having neither target nor gain, this child sets the constant frequency, without which
        // ParseTuningData returns null.
        line("<rate fs_48000=\"48000\"/>");
        for (int i = 0; i < kGains; ++i)
            line(format("<g%d gain=\"%d\"/>", i, i % 13 - 6));
        for (int i = 0; i < kTargets; ++i)
            line(format("<t%d target=\"0.%02d\"/>", i, 50 + i));
        line("</constant>");
        line("<setting>");
        for (std::size_t i = 0; i < settings; ++i)
            line(format("<s%zu value=\"%s\"/>", i, s_.next(2) ? "on" : "off"));
        line("</setting>");
    }

    // An endpoint of profiles, each of entries one-line entries in tuning-cp,
    // a quarter as many in tuning-vlldp, and a composite entry of bands items.
    void endpoint(int index, int profiles, std::size_t entries, int bands) {
        line(format("<!-- endpoint %d -->", index));
        // The model differs for each index, so criteria naming it match one endpoint: index 5
        // gives headphone, night, Brand5, M00005.
        line(
            format("<endpoint type=\"%s\" operating_mode=\"%s\" brand=\"Brand%d\" "
                   "model=\"M%05d\">",
                   kEndpointTypes[index % 4], kModes[index % 3], index % 7, index));
        static const char* const kProfiles[] = {"music", "movie", "voice"};
        for (int p = 0; p < profiles; ++p) {
            document_.profiles.push_back(size());
            line(format("<profile type=\"%s\">", kProfiles[p % 3]));
            line("<tuning-cp>");
            // With 31 bands this line outgrows the 256 bytes of format's buffer, so it is joined
            // from one short piece per band.
            std::string eq = "<geq>";
            for (int b = 1; b <= bands; ++b)
                eq += format("<b%d value=\"%d\"/>", b, static_cast<int>(s_.next(13)) - 6);
            line(eq + "</geq>");
            if (p == 0) {
                // The measured prefix must stay equal to the start of the next line: its 16 bytes
                // lead from '<' to the u of unit.
                document_.unquoted.push_back(size() + std::string("<lim value=\"-1\" ").size());
                line("<lim value=\"-1\" unit=dB />");
            }
            this->entries(entries);
            if (index == 0 && p == 0) {
                document_.lastValue = size() + std::string("<crossover value=\"").size();
                line("<crossover value=\"120\"/>");
            }
            line("</tuning-cp>");
            line("<tuning-vlldp>");
            // The added one keeps this block from being empty when entries is below 4; 200 gives
            // 51.
            this->entries(entries / 4 + 1);
            line("</tuning-vlldp>");
            line("</profile>");
        }
        line("</endpoint>");
    }

  private:
    void entries(std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) {
            // Kinds 2 and 3 both give a literal from 0 to 999, so about half the entries use no
            // preset.
            const std::uint32_t kind = s_.next(4);
            if (kind == 0)
                line(format("<e%zu preset=\"g%u\"/>", i, s_.next(kGains)));
            else if (kind == 1)
                line(format("<e%zu preset=\"t%u\"/>", i, s_.next(kTargets)));
            else
                line(format("<e%zu value=\"%u\"/>", i, s_.next(1000)));
        }
    }

    std::string lineEnd_;
    DenseDocument& document_;
    Sequence s_;
};

}  // namespace

DenseDocument makeDenseDocument(DenseShape shape, std::size_t targetBytes,
                                const std::string& lineEnd) {
    DenseDocument document;
    Writer w(targetBytes, lineEnd, document);
    // About 22 bytes a setting.
    const std::size_t settings = shape == DenseShape::kManySettings ? targetBytes / 22 : 8;
    w.head(settings);
    const int profiles = shape == DenseShape::kManyEndpoints ? 1 : 2;
    const std::size_t entries = shape == DenseShape::kShortEntries ? 200 : 4;
    const int bands = shape == DenseShape::kManyEndpoints ? 15 : 31;
    // The first endpoint is written even if the settings already fill the target, since it holds
    // the crossover entry behind lastValue. Size is tested between endpoints, so the document may
    // run past targetBytes.
    for (int i = 0; i == 0 || w.size() < targetBytes; ++i)
        w.endpoint(i, profiles, entries, bands);
    w.line("</device_data>");
    return document;
}

const char* denseShapeName(DenseShape shape) {
    switch (shape) {
        case DenseShape::kShortEntries:
            return "short-entries";
        case DenseShape::kManySettings:
            return "many-settings";
        case DenseShape::kManyEndpoints:
            return "many-endpoints";
    }
    return "dense";
}

}  // namespace testing_dense
