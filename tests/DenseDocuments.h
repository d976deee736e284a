// Tuning files whose tree outgrows the reader's first estimate of it: short
// one-line entries (a graphic equaliser's bands), many settings, many
// endpoints, packed without white space, with one hazard that lint reports.
// The reader then moves its tree to a larger block while it reads, which is
// what the workbench must survive.
#pragma once

#include <cstddef>
#include <string>

namespace testing_dense {

struct DenseShape {
    const char* name;
    std::size_t bands;      // entries <gN value="3"/> in each profile's equaliser
    std::size_t settings;   // entries of <setting>
    std::size_t endpoints;  // each with one profile
};

inline constexpr DenseShape kDenseShapes[] = {
    {"equaliser15", 15, 4, 4},     {"equaliser31", 31, 4, 4}, {"manySettings", 2, 4000, 2},
    {"manyEndpoints", 3, 2, 3000}, {"large", 31, 200, 2000},
};

struct DenseDocument {
    std::string bytes;
    std::size_t hazard;      // the name `gain` of the unquoted gain=-2
    std::string hazardMode;  // the operating_mode of the endpoint that holds it
};

// The operating mode of endpoint n.
inline std::string denseMode(std::size_t n) {
    return "m" + std::to_string(n);
}

// Endpoint n has operating_mode "mN" and, in its tuning-vlldp, <v value="N"/>;
// the hazard, `<lim value="-1" gain=-2/>`, ends the tuning-cp of the first
// endpoint, read before the tree moves.
inline DenseDocument denseDocument(const DenseShape& shape) {
    DenseDocument document;
    std::string& out = document.bytes;
    out =
        "<?xml version=\"1.0\"?>\n<device_data>\n<xml_version value=\"2.1\"/>\n"
        "<constant><rate fs_48000=\"48000\"/></constant>\n<setting>";
    for (std::size_t i = 0; i < shape.settings; ++i)
        out += "<s" + std::to_string(i) + " value=\"" + std::to_string(i) + "\"/>";
    out += "</setting>\n";
    for (std::size_t n = 0; n < shape.endpoints; ++n) {
        out += "<endpoint type=\"spk\" operating_mode=\"" + denseMode(n) +
               "\" brand=\"B\" model=\"M\"><profile type=\"music\"><tuning-cp><geq>";
        for (std::size_t i = 0; i < shape.bands; ++i)
            out += "<g" + std::to_string(i) + " value=\"3\"/>";
        out += "</geq>";
        if (n == 0) {
            out += "<lim value=\"-1\" ";
            document.hazard = out.size();
            document.hazardMode = denseMode(n);
            out += "gain=-2/>";
        }
        out += "</tuning-cp><tuning-vlldp><v value=\"" + std::to_string(n) +
               "\"/></tuning-vlldp></profile></endpoint>\n";
    }
    out += "</device_data>\n";
    return document;
}

}  // namespace testing_dense
