// What GetFormatVersion and GetBrandAndModel write: the attribute each reads
// and the text a host's buffer receives from it.
#pragma once

#include <optional>
#include <string_view>

#include "XmlElement.h"

namespace Sonalith {

enum class HeaderValue {
    kFormatVersion,  // "value" of the root's first "xml_version" child
    kBrand,          // "brand" of the root's first "endpoint" child
    kModel,          // "model" of the same endpoint
};

// The attribute the query reads from a tuning file's root, or null: then the
// host's buffer is left as it was.
const Vesk::XmlAttribute* headerAttribute(const Vesk::XmlElement& root, HeaderValue which);

// The text written, when there is an attribute: its value up to its first NUL,
// as the host reads it. The byte after the text is a NUL (the one it ends at,
// or the one the tree keeps after each value), so data() is that C string.
std::optional<std::string_view> headerText(const Vesk::XmlElement& root, HeaderValue which);

}  // namespace Sonalith
