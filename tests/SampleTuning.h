// A representative tuning file, as a host would ship one, and what the library
// gives for it. The fuzz seed corpus holds the same document (fuzz/corpus/tuning.xml).
#pragma once

#include <string>

namespace testing_sample {

// extraSettings goes in as raw XML after the last built-in setting, so it must be whole elements
// for the document to stay well formed. The constants below hold the texts expected for this
// document; change them together.
inline std::string tuningFile(const std::string& extraSettings = "") {
    // The constant section supplies what kMusicTuning shows for presets: bass has preset "low",
    // and low has target -6, hence bass=-6; b1 has preset "high", and high has gain 3.5, hence
    // [b1:3.5]. The mode element has neither value nor preset, and its line ends after the equals
    // sign.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
           "<!-- a small tuning file -->\r\n"
           "<device_data>\r\n"
           "  <xml_version value=\"2.1\"/>\r\n"
           "  <constant>\r\n"
           "    <rate fs_48000=\"48000\"/>\r\n"
           "    <low target=\"-6\"/>\r\n"
           "    <high gain=\"3.5\"/>\r\n"
           "  </constant>\r\n"
           "  <endpoint type=\"speaker\" operating_mode=\"normal\" brand=\"Acme\" model=\"X1\">\r\n"
           "    <profile type=\"music\">\r\n"
           "      <tuning-cp>\r\n"
           "        <eq value=\"1\"/>\r\n"
           "        <bass preset=\"low\"/>\r\n"
           "        <bands><b0 value=\"10\"/><b1 preset=\"high\"/></bands>\r\n"
           "        <mode other=\"x\"/>\r\n"
           "      </tuning-cp>\r\n"
           "      <tuning-vlldp>\r\n"
           "        <limit value=\"0.9\"/>\r\n"
           "      </tuning-vlldp>\r\n"
           "    </profile>\r\n"
           "    <profile type=\"voice\"><tuning-vlldp/><tuning-cp><eq value=\"2\"/></tuning-cp>"
           "</profile>\r\n"
           "  </endpoint>\r\n"
           "  <endpoint type=\"headset\" operating_mode=\"\" brand=\"Acme\" model=\"H2\">\r\n"
           "    <profile type=\"music\"><tuning-cp/><tuning-vlldp/></profile>\r\n"
           "  </endpoint>\r\n"
           "  <setting>\r\n"
           "    <volume value=\"7\"/>\r\n"
           "    <mute value=\"0\" note=\"off\"/>\r\n"
           "    <empty/>\r\n" +
           extraSettings +
           "  </setting>\r\n"
           "</device_data>\r\n";
}

// Expected for the three built-in settings only, in document order: the note on mute does not
// appear, empty keeps its name with nothing after the equals sign, and no line break follows the
// last entry.
inline const char* const kSettings = "volume=7\r\nmute=0\r\nempty=";

// ParseTuningData(handle, "speaker", "normal", "Acme", "X1", "music").
inline const char* const kMusicTuning =
    "frequency=48000\r\n\r\n[tuning-cp] :\r\neq=1\r\nbass=-6\r\nbands=[b0:10][b1:3.5]\r\nmode="
    "\r\n\r\n[tuning-vlldp] :\r\nlimit=0.9";

}  // namespace testing_sample
