/*
 * Turns bytes into JSON strings of valid UTF-8, which nlohmann-json needs, as its dump throws on
 * invalid UTF-8 by default.
 */
#include "output/Json.h"

#include "Utf8.h"
#include "output/Console.h"

namespace Sonalith::Tool {

std::string asUtf8(std::string_view bytes, std::size_t& replaced) {
    std::string text;
    text.reserve(bytes.size());
    while (!bytes.empty()) {
        const std::size_t length = Vesk::detail::utf8SequenceAt(bytes);
        if (length == 0) {
            text += "\xEF\xBF\xBD";  // U+FFFD
            ++replaced;
            // Stepping a single byte resumes the check at the next one: 41 FF 42 becomes A,
            // U+FFFD, B and adds 1 to replaced.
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
    // Read once the document is built, so strings must be the object that converted its texts.
    document["replaced_bytes"] = strings.replaced();
    writeResult(document.dump(2) + "\n");
}

}  // namespace Sonalith::Tool
