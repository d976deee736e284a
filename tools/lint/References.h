// Character and entity references as XML reads them (&amp;, &#10;, &#x41;,
// &name;), which the library passes on as written.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "source/Declarations.h"

namespace Sonalith::Tool {

// The reference that starts at text[amp] (a '&'), or empty when none does.
std::string_view referenceAt(std::string_view text, std::size_t amp);

// The first reference in text, or empty.
std::string_view firstReference(std::string_view text);

// What XML reads for the reference: a predefined entity, a character
// reference (as UTF-8), or an entity the DOCTYPE declares; none for any other.
std::optional<std::string> decodedReference(std::string_view reference,
                                            const std::vector<DeclaredEntity>& entities);

}  // namespace Sonalith::Tool
