/*
 * Finds XML references in text and works out the characters they stand for. referenceAt checks
 * only the form, and firstReference tries it at each '&' until one fits. decodedReference expects
 * a whole reference in that form, '&' and ';' included, and tries the predefined names, then the
 * numeric form, then the declared entities.
 */
#include "lint/References.h"

#include <cctype>
#include <cstdint>

#include "ByteSet.h"

namespace Sonalith::Tool {

std::string_view referenceAt(std::string_view text, std::size_t amp) {
    std::size_t i = amp + 1;
    // The bounds test comes before the read, so a reference cut off by the end of text just ends
    // the scan. The cast is needed because the ctype functions are undefined for negative values.
    const auto is = [&](auto test) {
        return i < text.size() && test(static_cast<unsigned char>(text[i]));
    };
    std::size_t first;
    if (i < text.size() && text[i] == '#') {
        ++i;
        const bool hex = i < text.size() && text[i] == 'x';
        i += hex;
        first = i;
        while (hex ? is(::isxdigit) : is(::isdigit))
            ++i;
    } else {
        first = i;
        if (i < text.size() && Vesk::Bytes::kNameStart.contains(text[i])) {
            ++i;
            while (is([](unsigned char c) {
                return std::isalnum(c) || c == '.' || c == '_' || c == ':' || c == '-' || c >= 0x80;
            }))
                ++i;
        }
    }
    // At least one digit or name byte must precede the ';', which turns away "&;" and "&#x;". For
    // "&#x41;" at 0, first is 3 and i stops at 5, so six bytes are returned.
    if (i > first && i < text.size() && text[i] == ';')
        return text.substr(amp, i - amp + 1);
    return std::string_view();
}

std::string_view firstReference(std::string_view text) {
    for (std::size_t amp = text.find('&'); amp != std::string_view::npos;
         amp = text.find('&', amp + 1)) {
        const std::string_view reference = referenceAt(text, amp);
        if (!reference.empty())
            return reference;
    }
    return std::string_view();
}

namespace {

// Expects a code point the caller has already checked. 0x20AC takes the three-byte branch and
// gives E2 82 AC.
std::string utf8(std::uint32_t c) {
    std::string out;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

}  // namespace

std::optional<std::string> decodedReference(std::string_view reference,
                                            const std::vector<DeclaredEntity>& entities) {
    static const std::pair<const char*, const char*> kPredefined[] = {
        {"&amp;", "&"}, {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}};
    for (const auto& [name, text] : kPredefined) {
        if (reference == name)
            return std::string(text);
    }
    if (reference.size() > 3 && reference[1] == '#') {
        const bool hex = reference[2] == 'x';
        const std::string digits(reference.substr(hex ? 3 : 2, reference.size() - (hex ? 4 : 3)));
        // The limit of seven digits keeps stoul from throwing out of range.
        if (digits.empty() || digits.size() > 7)
            return std::nullopt;
        const unsigned long c = std::stoul(digits, nullptr, hex ? 16 : 10);
        if (c == 0 || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            return std::nullopt;
        return utf8(static_cast<std::uint32_t>(c));
    }
    const std::string_view name = reference.substr(1, reference.size() - 2);
    for (const DeclaredEntity& entity : entities) {
        if (entity.name == name)
            return entity.text;
    }
    return std::nullopt;
}

}  // namespace Sonalith::Tool
