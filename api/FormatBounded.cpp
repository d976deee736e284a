/*
 * Fills a format of "%s" and "%%" into a buffer of fixed size, either whole or not at all. One
 * walk over the format runs twice, first to add up the lengths and then to copy, so the arguments
 * must not change or overlap the destination in between.
 */
#include "FormatBounded.h"

#include <cstddef>
#include <cstring>

namespace Sonalith {

namespace {

// Calls emit(bytes, length) for each piece of the formatted text in order.
template <class Emit>
void forEachPiece(const char* format, std::initializer_list<const char*> args, Emit emit) {
    const char* const* arg = args.begin();
    const char* literal = format;
    const char* p = format;
    for (; *p; ++p) {
        // Any other '%', even one at the end of the format, stays in the text as it is.
        if (p[0] != '%' || (p[1] != 's' && p[1] != '%'))
            continue;
        emit(literal, static_cast<std::size_t>(p - literal));
        if (p[1] == '%') {
            emit(p, 1);
        } else if (arg != args.end()) {
            // A null argument is used up but adds nothing, as does a "%s" with no argument left.
            const char* text = *arg++;
            if (text)
                emit(text, std::strlen(text));
        }
        ++p;
        literal = p + 1;
    }
    emit(literal, static_cast<std::size_t>(p - literal));
}

}  // namespace

std::int32_t formatBounded(char* destination, std::int32_t size, const char* format,
                           std::initializer_list<const char*> args) {
    if (!destination || size <= 0)
        return -1;
    std::size_t length = 0;
    forEachPiece(format, args, [&](const char*, std::size_t n) { length += n; });
    // Leaves room for the NUL: with size 8, seven bytes fit and eight give an empty string and -1.
    if (length > static_cast<std::size_t>(size) - 1) {
        destination[0] = '\0';
        return -1;
    }
    char* out = destination;
    forEachPiece(format, args, [&](const char* bytes, std::size_t n) {
        if (n)
            std::memcpy(out, bytes, n);
        out += n;
    });
    *out = '\0';
    return static_cast<std::int32_t>(length);
}

}  // namespace Sonalith
