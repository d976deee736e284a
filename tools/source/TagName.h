// The name of a tag in a document's bytes, ended where the reader ends it.
#pragma once

#include <cstddef>
#include <string_view>

#include "ByteSet.h"

namespace Sonalith::Tool {

// The tag name after the '<' (or "</") at lt.
inline std::string_view tagNameAt(std::string_view bytes, std::size_t lt) {
    std::size_t begin = lt + 1;
    if (begin < bytes.size() && bytes[begin] == '/')
        ++begin;
    std::size_t end = begin;
    while (end < bytes.size() && !Vesk::Bytes::kTagNameEnd.contains(bytes[end]))
        ++end;
    return bytes.substr(begin, end - begin);
}

}  // namespace Sonalith::Tool
