/*
 * Checks UTF-8 one sequence at a time: the lead byte fixes the length and the second byte's range,
 * and the whole-text check steps by these lengths until one is 0 or nothing is left.
 */
#include "Utf8.h"

namespace Vesk::detail {

std::size_t utf8SequenceAt(std::string_view text) {
    if (text.empty())
        return 0;
    // Where char is signed, bytes from 0x80 up would otherwise widen to huge values and match no
    // lead range.
    const auto byte = [&text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned lead = byte(0);
    if (lead < 0x80)
        return 1;
    std::size_t length;
    unsigned low = 0x80, high = 0xBF;  // the allowed range of the first continuation byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0;  // overlong
        if (lead == 0xED)
            high = 0x9F;  // surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;  // overlong
        if (lead == 0xF4)
            high = 0x8F;  // above U+10FFFF
    } else {
        return 0;  // a continuation byte, an overlong C0/C1 lead, or F5..FF
    }
    // The size test comes first, which keeps byte(1) and the loop below inside text. E0 80 80
    // fails here, as 80 is below A0.
    if (text.size() < length || byte(1) < low || byte(1) > high)
        return 0;
    for (std::size_t i = 2; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80)
            return 0;
    }
    return length;
}

bool isValidUtf8(std::string_view text) {
    while (!text.empty()) {
        const std::size_t length = utf8SequenceAt(text);
        if (length == 0)
            return false;
        // At least 1 here, so the loop ends; empty text counts as valid.
        text.remove_prefix(length);
    }
    return true;
}

}  // namespace Vesk::detail
