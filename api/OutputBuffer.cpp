#include "OutputBuffer.h"

#include <cstring>
#include <new>

namespace Sonalith {

OutputBuffer::OutputBuffer() : start_(new char[kInitialCapacity]()), capacity_(kInitialCapacity) {}

void OutputBuffer::appendEntry(const char* name, const char* value) {
    // 64-bit room, so that values of 2 GiB or more cannot wrap it.
    const std::size_t nameLength = std::strlen(name);
    const std::size_t valueLength = value ? std::strlen(value) : 0;
    std::int64_t room;
    if (value) {
        room = static_cast<std::int64_t>(nameLength + valueLength) + 4;
    } else {
        room = static_cast<std::int64_t>(nameLength) + (length_ == 0 ? 4 : 5);
    }

    std::int64_t capacity = capacity_;
    while (capacity - length_ < room) {
        if (capacity >= kMaxCapacity)
            throw std::bad_alloc();
        capacity *= 2;
    }
    if (capacity != capacity_) {
        // Only the final block is made; the text and capacity come out as if it
        // had doubled one step at a time.
        std::unique_ptr<char[]> grown(new char[static_cast<std::size_t>(capacity)]());
        std::memcpy(grown.get(), start_.get(), static_cast<std::size_t>(length_));
        start_ = std::move(grown);
        capacity_ = static_cast<std::int32_t>(capacity);
    }

    // Only the bytes this entry adds are written, right after the text: what
    // formatBounded would write for "%s=%s" or "%s" on an empty text, and for
    // "\r\n%s=%s" or "\r\n\r\n%s" after one. The room above guarantees the fit.
    char* const start = start_.get() + length_;
    char* out = start;
    if (length_ != 0) {
        std::memcpy(out, value ? "\r\n" : "\r\n\r\n", value ? 2 : 4);
        out += value ? 2 : 4;
    }
    std::memcpy(out, name, nameLength);
    out += nameLength;
    if (value) {
        *out++ = '=';
        std::memcpy(out, value, valueLength);
        out += valueLength;
    }
    *out = '\0';
    length_ += static_cast<std::int32_t>(out - start);
}

void freeText(char* text) noexcept {
    std::unique_ptr<char[]> owned(text);
}

}  // namespace Sonalith
