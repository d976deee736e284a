// Calling the library as a host does, through its public header.
#pragma once

#include <optional>
#include <string>

#include "TestFiles.h"
#include "sonalith.h"

namespace testing_host {

// The text a renderer returned, freed as a host must; nullopt for null.
inline std::optional<std::string> take(char* text) {
    if (!text)
        return std::nullopt;
    std::string copy(text);
    FreeBuffer(text);
    return copy;
}

// A handle closed at the end of the scope.
class Handle {
  public:
    explicit Handle(const std::string& path) : handle_(OpenTuningFile(path.c_str())) {}
    ~Handle() { CloseTuningFile(handle_); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    SonalithTuningFile* get() const { return handle_; }
    explicit operator bool() const { return handle_ != nullptr; }

  private:
    SonalithTuningFile* handle_;
};

// The five strings ParseTuningData selects by.
struct Criteria {
    const char* endpointType;
    const char* operatingMode;
    const char* brand;
    const char* model;
    const char* profileType;
};

// ParseTuningData on handle with c, the text freed as a host must.
inline std::optional<std::string> tuningText(SonalithTuningFile* handle, const Criteria& c) {
    return take(
        ParseTuningData(handle, c.endpointType, c.operatingMode, c.brand, c.model, c.profileType));
}

// A tuning file whose root device_data holds body.
inline std::string deviceData(const std::string& body) {
    return "<?xml version=\"1.0\"?>\r\n<device_data>" + body + "</device_data>\r\n";
}

// A small tuning file that lint finds nothing in, on one line after the root's.
inline const std::string kCleanTuning = deviceData(
    "<xml_version value='2.1'/>"
    "<constant><rate fs_48000='48000'/><low target='-6'/></constant>"
    "<setting><volume value='20'/></setting>"
    "<endpoint type='spk' operating_mode='st' brand='B' model='M'>"
    "<profile type='music'><tuning-cp><bass preset='low'/></tuning-cp></profile>"
    "</endpoint>");

}  // namespace testing_host
