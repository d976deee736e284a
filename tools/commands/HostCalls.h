// The exports called as a host calls them: handles and texts released as a
// host releases them, the path they read, and the host buffers of the header
// queries.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "XmlElement.h"
#include "output/HeaderValues.h"
#include "sonalith.h"
#include "source/TuningSource.h"

namespace Sonalith::Tool {

struct HandleCloser {
    void operator()(SonalithTuningFile* handle) const { CloseTuningFile(handle); }
};
using Handle = std::unique_ptr<SonalithTuningFile, HandleCloser>;

struct TextFreer {
    void operator()(char* text) const { FreeBuffer(text); }
};
using Text = std::unique_ptr<char, TextFreer>;

// The path the exports read; the built-in example is copied to a temporary file.
const std::string& exportPathOf(TuningSource& source);

// A handle from OpenTuningFile; when it gives none, the reader says why.
Handle openHandle(TuningSource& source);

// A host buffer for a header query, sized for the value the tree holds; none
// when the tree has no such attribute (value null), so the export has nothing
// to write.
class HostBuffer {
  public:
    explicit HostBuffer(const Vesk::XmlAttribute* value);
    char* data() { return bytes_ ? &(*bytes_)[0] : nullptr; }
    std::int32_t size() const { return bytes_ ? static_cast<std::int32_t>(bytes_->size()) : 0; }
    // What the export wrote, or none.
    std::optional<std::string> text() const;

  private:
    std::optional<std::string> bytes_;
};

// The header values as GetFormatVersion and GetBrandAndModel write them.
HeaderValues headerValues(TuningSource& source, const Vesk::XmlElement& root);

}  // namespace Sonalith::Tool
