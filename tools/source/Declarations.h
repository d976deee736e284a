// What a file declares before its root that standard XML tools act on and the
// library's reader passes over: the encoding of the XML declaration, and the
// general entities of the DOCTYPE's internal subset.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "source/Reading.h"

namespace Sonalith::Tool {

// encoding="NAME" in the XML declaration at the start of the file.
struct EncodingDeclaration {
    std::string name;
    std::size_t attribute;  // the offset of "encoding"
    std::size_t value;      // the offset of the name's first byte
};

std::optional<EncodingDeclaration> encodingDeclaration(const Reading& reading);

// The name is UTF-8 by another spelling (utf-8, UTF8).
bool isUtf8Name(std::string_view encoding);

// <!ENTITY name "text"> in a DOCTYPE's internal subset.
struct DeclaredEntity {
    std::string name;
    std::string text;
    std::size_t at;  // the '<' of the declaration
};

std::vector<DeclaredEntity> declaredEntities(const Reading& reading);

}  // namespace Sonalith::Tool
