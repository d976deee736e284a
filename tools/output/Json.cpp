#include "Json.h"

#include "Console.h"

namespace Sonalith::Tool {

namespace {

// The length of the valid UTF-8 sequence at the start of bytes, 0 when there
// is none: no overlong forms, no surrogates, nothing above U+10FFFF.
std::size_t sequenceAt(std::string_view bytes) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned lead = byte(0);
    if (lead < 0x80)
        return 1;
    std::size_t length;
    unsigned low = 0x80, high = 0xBF;  // the range of the first continuation byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : low;
        high = lead == 0xED ? 0x9F : high;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : low;
        high = lead == 0xF4 ? 0x8F : high;
    } else {
        return 0;
    }
    if (bytes.size() < length || byte(1) < low || byte(1) > high)
        return 0;
    for (std::size_t i = 2; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80)
            return 0;
    }
    return length;
}

}  // namespace

std::string asUtf8(std::string_view bytes, std::size_t& replaced) {
    std::string text;
    text.reserve(bytes.size());
    while (!bytes.empty()) {
        const std::size_t length = sequenceAt(bytes);
        if (length == 0) {
            text += "\xEF\xBF\xBD";  // U+FFFD
            ++replaced;
            bytes.remove_prefix(1);
        } else {
            text.append(bytes.substr(0, length));
            bytes.remove_prefix(length);
        }
    }
    return text;
}

Json JsonStrings::operator()(std::string_view bytes) {
    return asUtf8(bytes, replaced_);
}

Json JsonStrings::operator()(const std::optional<std::string>& bytes) {
    return bytes ? (*this)(std::string_view(*bytes)) : Json();
}

void writeJson(Json document, const JsonStrings& strings) {
    document["replaced_bytes"] = strings.replaced();
    writeResult(document.dump(2) + "\n");
}

}  // namespace Sonalith::Tool
