// The growing text block that ParseSettings and ParseTuningData fill and hand to
// the host, and the entry format shared by every returned text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>

#include "Bytes.h"
#include "TextBlock.h"

namespace Sonalith {

class OutputBuffer {
  public:
    static constexpr std::int32_t kInitialCapacity = 2048;
    // Capacity is a 32-bit signed count that only doubles: 2048 doubled 19 times.
    static constexpr std::int32_t kMaxCapacity = std::int32_t(1) << 30;

    // A block of kInitialCapacity zero bytes: the empty text. Raises std::bad_alloc.
    OutputBuffer();

    // For a writer that writes a text whole, at data(), and then ends it with
    // setLength: the empty text in a block of kInitialCapacity doubled until
    // room bytes fit, the capacity that appending entries which ask for room
    // bytes at most grows to. Until setLength the bytes after the text are
    // unspecified. Raises std::bad_alloc.
    static OutputBuffer forWriting(std::int64_t room = kInitialCapacity);
    char* data() { return start_.get(); }
    // For that writer: doubles the capacity until room bytes are free after
    // the first written bytes of the block, which it keeps, as appending an
    // entry that asks for room after a text of written bytes would; data()
    // may move. Raises std::bad_alloc past kMaxCapacity or when memory runs
    // out, and then leaves the block as it was.
    void growWhileWriting(std::int32_t written, std::int64_t room) { resize(written, room); }
    // Ends a text written at data() that is length bytes long: zero from
    // there to the block's end, as appending leaves every block it returns
    // and as a host may read it.
    void setLength(std::int32_t length) {
        std::memset(start_.get() + length, 0, static_cast<std::size_t>(capacity_ - length));
        length_ = length;
    }

    const char* text() const { return start_.get(); }
    std::int32_t capacity() const { return capacity_; }
    std::int32_t length() const { return length_; }

    // Hands the block to the host, who frees it with FreeBuffer.
    char* release() { return start_.release(); }

    // Appends an entry: "name=value", or the name alone when value is null. A
    // non-empty text gets CR LF before an entry with a value, and CR LF CR LF
    // before one without. Grows the block first by doubling; past kMaxCapacity, or
    // when memory runs out, raises std::bad_alloc and leaves the text as it was.
    void appendEntry(const char* name, const char* value);

    // The same with texts whose lengths are known, each up to its first NUL byte
    // (a NUL would end the host's text there): "name=value", and the name alone.
    void appendEntry(std::string_view name, std::string_view value) {
        // Room by the views' whole lengths: where that fits, the room by their
        // lengths up to a NUL, never more, fits too, and neither grows the
        // block. The NULs are looked for in the words as they are copied.
        const std::int32_t length = length_;
        const std::int64_t room = static_cast<std::int64_t>(name.size() + value.size()) + 4;
        if (capacity_ - length >= room) {
            char* const begin = start_.get() + length;
            bool holdsNul = false;
            char* out = bytes::copy(lineBreak(begin, length), name, holdsNul);
            *out++ = '=';
            out = bytes::copy(out, value, holdsNul);
            if (!holdsNul) {
                *out = '\0';
                length_ = length + static_cast<std::int32_t>(out - begin);
                return;
            }
            std::memset(begin, 0, static_cast<std::size_t>(out - begin));  // as it was
        }
        appendCut(name, value);
    }
    void appendEntry(std::string_view name);

    // "name=value" for a value of valueLength bytes, none of them NUL, that
    // writeValue(out) writes at out, straight into the block. The room is made
    // before any byte of the entry is written, so a failure leaves the text as it
    // was; name ends at its first NUL byte.
    template <class WriteValue>
    void appendEntry(std::string_view name, std::size_t valueLength, WriteValue writeValue) {
        name = bytes::untilNul(name);
        // 64-bit room, so that values of 2 GiB or more cannot wrap it.
        const std::int64_t room = static_cast<std::int64_t>(name.size() + valueLength) + 4;
        if (capacity_ - length_ < room)
            grow(room);
        const std::int32_t length = length_;
        char* const begin = start_.get() + length;
        char* out = bytes::copy(lineBreak(begin, length), name);
        *out++ = '=';
        writeValue(out);
        out += valueLength;
        *out = '\0';
        length_ = length + static_cast<std::int32_t>(out - begin);
    }

  private:
    OutputBuffer(char* block, std::int32_t capacity);

    struct Release {
        void operator()(char* block) const noexcept { releaseTextBlock(block); }
    };

    // Writes CR LF at out, the end of a text of length bytes, unless it is
    // empty; returns where an entry with a value goes.
    static char* lineBreak(char* out, std::int32_t length) {
        if (length == 0)
            return out;
        out[0] = '\r';
        out[1] = '\n';
        return out + 2;
    }
    // "name=value" with both cut at a NUL, and the room they need then made.
    void appendCut(std::string_view name, std::string_view value);
    // Doubles the capacity until room bytes are free after the text.
    void grow(std::int64_t room);
    // Doubles the capacity until room bytes are free after the first length
    // bytes, keeping those; the bytes after them are unspecified.
    void resize(std::int32_t length, std::int64_t room);

    std::unique_ptr<char, Release> start_;
    std::int32_t capacity_;
    std::int32_t length_ = 0;
};

// Releases a block that OutputBuffer::release handed out.
void freeText(char* text) noexcept;

}  // namespace Sonalith
