// Deterministic tuning files for the benchmarks: the shape of a real one (a
// declaration and comments, indented, elements of about 60 bytes, six levels
// deep), at any size, always the same bytes for the same request.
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

// device_data with xml_version, constants, settings and endpoints of four
// profiles each, until the document holds at least targetBytes.
TuningDocument makeTuningDocument(std::size_t targetBytes);

// The same frame around a single endpoint whose one profile holds entries
// entries, split between its two tuning blocks.
TuningDocument makeLargeProfileDocument(std::size_t entries);

}  // namespace SonalithBench
