#include "OutputBuffer.h"

#include <new>

namespace Sonalith {

OutputBuffer::OutputBuffer()
    : OutputBuffer(allocateTextBlock(static_cast<std::size_t>(kInitialCapacity)),
                   kInitialCapacity) {}

OutputBuffer::OutputBuffer(char* block, std::int32_t capacity)
    : start_(block), capacity_(capacity) {
    if (!start_)
        throw std::bad_alloc();
}

OutputBuffer OutputBuffer::forWriting(std::int64_t room) {
    std::int64_t capacity = kInitialCapacity;
    while (capacity < room) {
        if (capacity >= kMaxCapacity)
            throw std::bad_alloc();
        capacity *= 2;
    }
    OutputBuffer buffer(allocateUnfilledTextBlock(static_cast<std::size_t>(capacity)),
                        static_cast<std::int32_t>(capacity));
    buffer.start_.get()[0] = '\0';
    return buffer;
}

void OutputBuffer::appendEntry(const char* name, const char* value) {
    if (value) {
        appendEntry(std::string_view(name), std::string_view(value));
    } else {
        appendEntry(std::string_view(name));
    }
}

void OutputBuffer::appendCut(std::string_view name, std::string_view value) {
    value = bytes::untilNul(value);
    appendEntry(name, value.size(), [value](char* out) { bytes::copy(out, value); });
}

void OutputBuffer::appendEntry(std::string_view name) {
    name = bytes::untilNul(name);
    const std::int64_t room = static_cast<std::int64_t>(name.size()) + (length_ == 0 ? 4 : 5);
    if (capacity_ - length_ < room)
        grow(room);
    char* const begin = start_.get() + length_;
    char* out = begin;
    if (length_ != 0) {
        std::memcpy(out, "\r\n\r\n", 4);
        out += 4;
    }
    out = bytes::copy(out, name);
    *out = '\0';
    length_ += static_cast<std::int32_t>(out - begin);
}

void OutputBuffer::grow(std::int64_t room) {
    // The heap keeps the old bytes, all but the text already zero, and only
    // the new ones are zeroed.
    const std::int32_t old = capacity_;
    resize(length_, room);
    std::memset(start_.get() + old, 0, static_cast<std::size_t>(capacity_ - old));
}

void OutputBuffer::resize(std::int32_t length, std::int64_t room) {
    std::int64_t capacity = capacity_;
    while (capacity - length < room) {
        if (capacity >= kMaxCapacity)
            throw std::bad_alloc();
        capacity *= 2;
    }
    if (capacity == capacity_)
        return;
    // Only the final block is made; the text and capacity come out as if it had
    // doubled one step at a time.
    char* grown = resizeTextBlock(start_.get(), static_cast<std::size_t>(capacity));
    if (!grown)
        throw std::bad_alloc();  // the old block and its text stay as they were
    (void)start_.release();      // resized: that block is this one now, or gone
    start_.reset(grown);
    capacity_ = static_cast<std::int32_t>(capacity);
}

void freeText(char* text) noexcept {
    releaseTextBlock(text);
}

}  // namespace Sonalith
