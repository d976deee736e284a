/*
 * Writes tuning XML into memory line by line, with varied values drawn from a pseudo-random
 * sequence. A Writer gathers the text and tracks the nesting; each document starts its own Writer
 * and Sequence, so no state passes between documents. The head comes first and defines the
 * constants that later entries name as presets, then come the endpoints and the closing root tag.
 * Adding, removing or moving a draw shifts what every later draw returns.
 */
#include "TuningDocument.h"

#include <cstdint>
#include <cstdio>
#include <string_view>

namespace SonalithBench {

namespace {

// writeEntry draws its preset numbers below these two counts, so every preset it writes names a
// constant that writeHead defines.
constexpr int kGainConstants = 64;
constexpr int kTargetConstants = 64;
constexpr int kSettings = 24;
constexpr const char* kProfileTypes[] = {"music", "movie", "voice", "game"};
constexpr const char* kEndpointTypes[] = {"speaker", "headphone", "receiver", "hdmi"};
constexpr const char* kModes[] = {"normal", "low_power"};
constexpr const char* kUnits[] = {"dB", "Hz", "ms", "q"};

class Writer {
  public:
    // indent: spaces a level.
    explicit Writer(std::size_t reserve, int indent = 2) : indent_(indent) {
        out_.reserve(reserve + 4096);
    }

    void line(std::string_view text) {
        // Depth 2 with an indent of 2 gives four spaces, even before an empty text. depth_ must
        // not go below zero, since the cast would make a huge count of it, so each close needs its
        // open.
        out_.append(static_cast<std::size_t>(depth_ * indent_), ' ');
        out_.append(text);
        out_ += '\n';
    }
    void open(std::string_view text) {
        line(text);
        ++depth_;
    }
    void close(std::string_view text) {
        // Lowered before the line is written, where open raises it afterwards, so that both tags
        // stand at the same level.
        --depth_;
        line(text);
    }
    std::size_t size() const { return out_.size(); }
    std::string take() { return std::move(out_); }

  private:
    std::string out_;
    int indent_;
    int depth_ = 0;
};

// A fixed linear congruential sequence, so that every run writes the same bytes.
class Sequence {
  public:
    // bound must not be zero; the result is 0 to bound - 1. The state wraps at 32 bits, and its
    // low eight bits are dropped because they repeat after few steps. The first draw is 8958824
    // after the shift, so next(8) gives 0.
    std::uint32_t next(std::uint32_t bound) {
        state_ = state_ * 1664525u + 1013904223u;
        return (state_ >> 8) % bound;
    }

  private:
    std::uint32_t state_ = 20240611u;
};

template <class... Args>
std::string format(const char* pattern, Args... args) {
    // The result must stay under 256 characters, because n is the length of the full text,
    // whatever fitted into the buffer. A negative n, an error, gives an empty string.
    char text[256];
    const int n = std::snprintf(text, sizeof text, pattern, args...);
    return std::string(text, n > 0 ? static_cast<std::size_t>(n) : 0);
}

// Draws nothing from the Sequence, so the settings are the same wherever it is called. Options 0,
// 3, 6 and so on are false, eight of the 24.
void writeSettings(Writer& w) {
    w.open("<setting>");
    for (int i = 0; i < kSettings; ++i)
        w.line(format("<option_%02d_enabled value=\"%s\" scope=\"device\"/>", i,
                      i % 3 ? "true" : "false"));
    w.close("</setting>");
}

void writeHead(Writer& w) {
    w.line("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
    w.line("<!-- Tuning data generated for benchmarks; not a real device. -->");
    w.open("<device_data>");
    w.line("<xml_version value=\"3.2\"/>");
    w.line("<!-- Named constants referenced by preset entries -->");
    w.open("<constant>");
    for (int i = 0; i < kGainConstants; ++i)
        w.line(format("<gain_%04d gain=\"%d.%02d\" unit=\"dB\"/>", i, i % 13 - 6, i * 7 % 100));
    for (int i = 0; i < kTargetConstants; ++i)
        w.line(format("<target_%04d target=\"0.%04d\" unit=\"q\"/>", i, 7071 + i * 37));
    w.line("<rate fs_48000=\"48000\" comment=\"sampling rate\"/>");
    w.close("</constant>");
    writeSettings(w);
}

// Of eight kinds, five give a direct value, one a gain preset, one a target preset and one a band
// of three children. Names repeat after 100 entries: 107 is band 07 again, and only the index
// attribute of a direct value keeps the full number.
void writeEntry(Writer& w, Sequence& s, int index) {
    const std::uint32_t kind = s.next(8);
    if (kind < 5) {
        w.line(format("<eq_band_%02d_gain value=\"%d.%02u\" unit=\"%s\" index=\"%d\"/>",
                      index % 100, static_cast<int>(s.next(25)) - 12, s.next(100),
                      kUnits[s.next(4)], index));
    } else if (kind < 7) {
        if (kind == 5) {
            w.line(format("<limiter_%02d_release preset=\"gain_%04u\"/>", index % 100,
                          s.next(kGainConstants)));
        } else {
            w.line(format("<filter_%02d_q preset=\"target_%04u\"/>", index % 100,
                          s.next(kTargetConstants)));
        }
    } else {
        w.open(format("<band_%02d>", index % 100));
        w.line(format("<gain preset=\"gain_%04u\" unit=\"dB\"/>", s.next(kGainConstants)));
        w.line(format("<frequency value=\"%u\" unit=\"Hz\"/>", 20 + s.next(19980)));
        w.line(format("<q preset=\"target_%04u\" unit=\"q\"/>", s.next(kTargetConstants)));
        w.close(format("</band_%02d>", index % 100));
    }
}

void writeProfile(Writer& w, Sequence& s, const char* type, std::size_t cpEntries,
                  std::size_t vlldpEntries) {
    w.open(format("<profile type=\"%s\">", type));
    w.open("<tuning-cp>");
    for (std::size_t i = 0; i < cpEntries; ++i)
        writeEntry(w, s, static_cast<int>(i));
    w.close("</tuning-cp>");
    w.open("<tuning-vlldp>");
    for (std::size_t i = 0; i < vlldpEntries; ++i)
        writeEntry(w, s, static_cast<int>(i));
    w.close("</tuning-vlldp>");
    w.close("</profile>");
}

// Endpoints as the example file writes them: profiles of a few entries, about
// a third of them composite entries of three items on one line, constants
// named in presets, a comment before each endpoint.
const char* const kValues[] = {"wide", "height", "cinema", "off"};

// Even numbers are gains and odd ones targets in a single numbering: gain_00, target_01, gain_02.
// The head defines 0 to 39 and entries draw below 40, so those limits must change together.
std::string constantName(int i) {
    return format(i % 2 ? "target_%02d" : "gain_%02d", i);
}

void writeExampleHead(Writer& w, Sequence& s) {
    w.line("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
    w.line("<!-- Tuning data generated for benchmarks; not a real device. -->");
    w.open("<device_data>");
    w.line("<xml_version value=\"2.1\"/>");
    w.line("");
    w.line("<!-- Named values that entries refer to with preset=\"name\". -->");
    w.open("<constant>");
    w.line("<sample_rate fs_48000=\"48000\"/>");
    for (int i = 0; i < 40; ++i)
        w.line(format("<%s %s=\"%d.%u\"/>", constantName(i).c_str(), i % 2 ? "target" : "gain",
                      static_cast<int>(s.next(40)) - 30, s.next(10)));
    w.close("</constant>");
    w.line("");
    w.open("<setting>");
    for (int i = 0; i < 20; ++i)
        w.line(format("<option_%02d value=\"%s\"/>", i, kValues[s.next(4)]));
    w.close("</setting>");
}

ProfileQuery writeExampleEndpoint(Writer& w, Sequence& s, int index) {
    // The type changes with each endpoint and the mode with every fourth, so the pairs repeat
    // after eight and the model tells them apart: 5 and 13 are both headphone and low_power, but
    // TW-0005 and TW-0013.
    ProfileQuery query{kEndpointTypes[index % 4], kModes[index / 4 % 2], "Tarnwick",
                       format("TW-%04d", index), kProfileTypes[0]};
    w.line("");
    w.line(format("<!-- endpoint %d -->", index));
    w.open(format("<endpoint type=\"%s\" operating_mode=\"%s\" brand=\"%s\" model=\"%s\">",
                  query.endpointType.c_str(), query.operatingMode.c_str(), query.brand.c_str(),
                  query.model.c_str()));
    // One to four profiles, taken from the front of kProfileTypes, so that the first type, which
    // the query names, is in every endpoint.
    const std::uint32_t profiles = 1 + s.next(4);
    for (std::uint32_t p = 0; p < profiles; ++p) {
        w.open(format("<profile type=\"%s\">", kProfileTypes[p]));
        w.open("<tuning-cp>");
        // n is drawn once, in the initialiser, for two to seven entries; in the condition it would
        // be drawn again at each step.
        for (std::uint32_t k = 0, n = 2 + s.next(6); k < n; ++k) {
            const std::uint32_t kind = s.next(20);
            if (kind < 7) {
                w.line(format("<loudness_%u preset=\"%s\"/>", k,
                              constantName(static_cast<int>(s.next(40))).c_str()));
            } else if (kind < 14) {
                w.line(format("<limiter_%u value=\"-%u.%u\"/>", k, s.next(10), s.next(10)));
            } else {
                w.line(format(
                    "<eq_band_%u><freq value=\"%u\"/><gain preset=\"%s\"/>"
                    "<q value=\"%u.%u\"/></eq_band_%u>",
                    k, 20 + s.next(19980), constantName(static_cast<int>(s.next(40))).c_str(),
                    s.next(2), s.next(10), k));
            }
        }
        w.close("</tuning-cp>");
        w.open("<tuning-vlldp>");
        for (std::uint32_t k = 0, n = 1 + s.next(3); k < n; ++k)
            w.line(format("<virtualizer_%u value=\"%s\"/>", k, kValues[s.next(4)]));
        w.close("</tuning-vlldp>");
        w.close("</profile>");
    }
    w.close("</endpoint>");
    return query;
}

// Endpoints of graphic equalisers, as devices write them: no indentation, in
// each profile 31 one-line bands of one short value (about 16 bytes an
// element) and composite entries of three short items.
constexpr int kBands = 31;
constexpr int kCompositeEntries = 4;
constexpr int kVirtualizerEntries = 4;

void writeDenseHead(Writer& w) {
    w.line("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
    w.open("<device_data>");
    w.line("<xml_version value=\"3.2\"/>");
    w.open("<constant>");
    w.line("<rate fs_48000=\"48000\"/>");
    // The digits after the point are 5 + i * 3, so q1 is 0.8 but q2 is 0.11. Composite entries
    // draw their preset below 16, the number defined here.
    for (int i = 0; i < 16; ++i)
        w.line(format("<q%d target=\"0.%d\"/>", i, 5 + i * 3));
    w.close("</constant>");
    // The settings of the other documents: the renderer's figures compare.
    writeSettings(w);
}

ProfileQuery writeDenseEndpoint(Writer& w, Sequence& s, int index) {
    ProfileQuery query{kEndpointTypes[index % 4], kModes[index / 4 % 2], "Tarnwick",
                       format("G%d", index), kProfileTypes[1]};
    w.open(format("<endpoint type=\"%s\" operating_mode=\"%s\" brand=\"%s\" model=\"%s\">",
                  query.endpointType.c_str(), query.operatingMode.c_str(), query.brand.c_str(),
                  query.model.c_str()));
    for (const char* type : kProfileTypes) {
        w.open(format("<profile type=\"%s\">", type));
        w.open("<tuning-cp>");
        for (int band = 0; band < kBands; ++band)
            w.line(format("<g%d value=\"%d\"/>", band, static_cast<int>(s.next(25)) - 12));
        for (int k = 0; k < kCompositeEntries; ++k)
            w.line(format("<p%d><f value=\"%u\"/><g value=\"%d\"/><q preset=\"q%u\"/></p%d>", k,
                          20 + s.next(19980), static_cast<int>(s.next(25)) - 12, s.next(16), k));
        w.close("</tuning-cp>");
        w.open("<tuning-vlldp>");
        for (int k = 0; k < kVirtualizerEntries; ++k)
            w.line(format("<v%d value=\"%u\"/>", k, s.next(4)));
        w.close("</tuning-vlldp>");
        w.close("</profile>");
    }
    w.close("</endpoint>");
    return query;
}

// The head, then endpoints until the document holds at least targetBytes.
template <class Head, class Endpoint>
TuningDocument sizedDocument(std::size_t targetBytes, int indent, Head head, Endpoint endpoint) {
    Writer w(targetBytes, indent);
    Sequence s;
    head(w, s);
    TuningDocument document;
    // The size is tested before each endpoint, so the last is written whole and the document ends
    // past targetBytes. Each query replaces the one before, which leaves that of the final
    // endpoint. If the head alone reaches the target, no endpoint is written and the query stays
    // empty.
    for (int i = 0; w.size() < targetBytes; ++i)
        document.typicalProfile = endpoint(w, s, i);
    w.close("</device_data>");
    document.bytes = w.take();
    return document;
}

}  // namespace

TuningDocument makeExampleShapedDocument(std::size_t targetBytes) {
    return sizedDocument(targetBytes, 2, writeExampleHead, writeExampleEndpoint);
}

TuningDocument makeDenseDocument(std::size_t targetBytes) {
    // The lambda gives writeDenseHead, which draws nothing, the two parameters that sizedDocument
    // passes.
    return sizedDocument(
        targetBytes, 0, [](Writer& w, Sequence&) { writeDenseHead(w); }, writeDenseEndpoint);
}

TuningDocument makeLargeProfileDocument(std::size_t entries) {
    Writer w(entries * 64);
    Sequence s;
    writeHead(w);
    TuningDocument document;
    // These must match the endpoint tag and the profile type written below, since they are the
    // criteria that select that profile.
    document.typicalProfile = {"speaker", "bench", "Brand_Large", "Large", "large"};
    w.open(
        "<endpoint type=\"speaker\" operating_mode=\"bench\" brand=\"Brand_Large\" "
        "model=\"Large\">");
    // The first block takes the odd entry: 5 are split into 3 and 2.
    writeProfile(w, s, "large", entries - entries / 2, entries / 2);
    w.close("</endpoint>");
    w.close("</device_data>");
    document.bytes = w.take();
    return document;
}

}  // namespace SonalithBench
