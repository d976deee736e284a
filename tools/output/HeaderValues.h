// What GetFormatVersion and GetBrandAndModel write into a host's buffers.
#pragma once

#include <optional>
#include <string>

namespace Sonalith::Tool {

struct HeaderValues {
    std::optional<std::string> formatVersion, brand, model;  // none: nothing written
};

}  // namespace Sonalith::Tool
