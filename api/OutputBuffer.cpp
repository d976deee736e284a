#include "OutputBuffer.h"

#include <cstring>
#include <new>

#include "FormatBounded.h"

namespace Sonalith {

OutputBuffer::OutputBuffer() : start_(new char[kInitialCapacity]()), capacity_(kInitialCapacity) {}

void OutputBuffer::appendEntry(const char* name, const char* value) {
    // 64-bit room, so that values of 2 GiB or more cannot wrap it.
    const std::int64_t nameLength = static_cast<std::int64_t>(std::strlen(name));
    std::int64_t room;
    if (value) {
        room = nameLength + static_cast<std::int64_t>(std::strlen(value)) + 4;
    } else {
        room = nameLength + (length_ == 0 ? 4 : 5);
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

    // Only the bytes this entry adds are formatted, right after the text.
    const char* format;
    if (length_ == 0) {
        format = value ? "%s=%s" : "%s";
    } else {
        format = value ? "\r\n%s=%s" : "\r\n\r\n%s";
    }
    length_ += formatBounded(start_.get() + length_, capacity_ - length_, format, {name, value});
}

void freeText(char* text) noexcept {
    std::unique_ptr<char[]> owned(text);
}

}  // namespace Sonalith
