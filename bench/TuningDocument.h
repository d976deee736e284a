// Deterministic tuning files for the benchmarks, at any size, always the same
// bytes for the same request, in two shapes:
//   - example-shaped: as examples/tuning.xml writes them (indented entries of
//     one attribute, a third of them composite entries of three items on one
//     line, comments, blank lines; about 35 bytes an element);
//   - dense: graphic equalisers, without indentation: in each profile 31
//     one-line bands such as <g5 value="3"/> and composite entries of three
//     short items (about 16 bytes an element).
#pragma once

#include <cstddef>
#include <string>

namespace SonalithBench {

// The five criteria of ParseTuningData that select one profile.
struct ProfileQuery {
    std::string endpointType;
    std::string operatingMode;
    std::string brand;
    std::string model;
    std::string profileType;
};

struct TuningDocument {
    std::string bytes;
    ProfileQuery typicalProfile;  // a profile of the last endpoint
};

// device_data with xml_version, constants, settings and endpoints of one to
// four profiles each, until the document holds at least targetBytes.
TuningDocument makeExampleShapedDocument(std::size_t targetBytes);

// The dense shape: endpoints of four profiles each, until the document holds
// at least targetBytes.
TuningDocument makeDenseDocument(std::size_t targetBytes);

// A single endpoint whose one profile holds entries entries of up to four
// attributes, split between its two tuning blocks.
TuningDocument makeLargeProfileDocument(std::size_t entries);

}  // namespace SonalithBench
