// Strict UTF-8 validation of file names, refusing what the Windows conversion
// refuses: truncated or overlong sequences, surrogates, values above U+10FFFF.
#pragma once

#include <string_view>

namespace Vesk::detail {

bool isValidUtf8(std::string_view text);

}  // namespace Vesk::detail
