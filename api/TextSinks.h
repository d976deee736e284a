// The sinks the exports render into (see RenderWalk.h). A text is sized first
// and then written into one block of the size it needs, so that it takes one
// allocation and no copies however long it is: LengthSink sizes it, and
// WritingSink writes it. Both take names and values whole; a NUL in any of
// them, which ends the host's text there, makes the text render again into an
// OutputBuffer through BufferSink, which cuts each text as the host reads it.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "Bytes.h"
#include "OutputBuffer.h"
#include "RenderWalk.h"

namespace Sonalith {

// The length of a text, and the room that appending it entry by entry would
// have asked of an OutputBuffer (see OutputBuffer::appendEntry).
class LengthSink {
  public:
    static constexpr bool kCutsAtNul = false;

    SONALITH_HOT_INLINE void header(std::string_view blockName) {
        const std::int64_t header = static_cast<std::int64_t>(blockName.size()) + 3;
        add(header + (length_ == 0 ? 0 : 4), header + (length_ == 0 ? 4 : 5));
    }
    SONALITH_HOT_INLINE void entry(std::string_view name, std::string_view value) {
        addEntry(static_cast<std::int64_t>(name.size() + value.size()));
    }
    SONALITH_HOT_INLINE void beginComposite(std::string_view name) {
        pending_ = static_cast<std::int64_t>(name.size());
    }
    SONALITH_HOT_INLINE void item(std::string_view name, std::string_view value) {
        pending_ += static_cast<std::int64_t>(name.size() + value.size()) + 3;
    }
    void itemCut(std::string_view) {}  // not called: it takes texts whole
    SONALITH_HOT_INLINE void endComposite() { addEntry(pending_); }
    void missing(const MissingConstant&) {}

    std::int64_t length() const { return length_; }
    // The room the largest step needed: the text's length and more.
    std::int64_t room() const { return room_; }

  private:
    // An entry with a value, name and value together of size bytes.
    SONALITH_HOT_INLINE void addEntry(std::int64_t size) {
        add(size + (length_ == 0 ? 1 : 3), size + 4);
    }
    SONALITH_HOT_INLINE void add(std::int64_t added, std::int64_t room) {
        room_ = std::max(room_, length_ + room);
        length_ += added;
    }

    std::int64_t length_ = 0;
    std::int64_t room_ = 0;
    std::int64_t pending_ = 0;
};

// Writes a text that LengthSink has sized at out, whole; notes whether a name
// or value held a NUL.
class WritingSink {
  public:
    static constexpr bool kCutsAtNul = false;

    explicit WritingSink(char* out) : begin_(out), out_(out) {}

    SONALITH_HOT_INLINE void header(std::string_view blockName) {
        if (out_ != begin_) {
            std::memcpy(out_, "\r\n\r\n", 4);
            out_ += 4;
        }
        *out_++ = '[';
        out_ = bytes::copy(out_, blockName, holdsNul_);
        std::memcpy(out_, "] :", 3);
        out_ += 3;
    }
    SONALITH_HOT_INLINE void entry(std::string_view name, std::string_view value) {
        beginComposite(name);
        out_ = bytes::copy(out_, value, holdsNul_);
    }
    SONALITH_HOT_INLINE void beginComposite(std::string_view name) {
        if (out_ != begin_) {
            out_[0] = '\r';
            out_[1] = '\n';
            out_ += 2;
        }
        out_ = bytes::copy(out_, name, holdsNul_);
        *out_++ = '=';
    }
    SONALITH_HOT_INLINE void item(std::string_view name, std::string_view value) {
        *out_++ = '[';
        out_ = bytes::copy(out_, name, holdsNul_);
        *out_++ = ':';
        out_ = bytes::copy(out_, value, holdsNul_);
        *out_++ = ']';
    }
    void itemCut(std::string_view) {}  // not called: it takes texts whole
    void endComposite() {}
    void missing(const MissingConstant&) {}

    bool holdsNul() const { return holdsNul_; }
    char* end() const { return out_; }

  private:
    char* const begin_;
    char* out_;
    bool holdsNul_ = false;
};

// Appends to an OutputBuffer entry by entry, each text as the host reads it. A
// missing constant raises std::out_of_range, as the table's strict lookup
// does: the entry in hand is not appended.
class BufferSink {
  public:
    static constexpr bool kCutsAtNul = true;

    explicit BufferSink(OutputBuffer& buffer) : buffer_(buffer) {}

    void header(std::string_view blockName) {
        value_.assign("[").append(blockName).append("] :");
        buffer_.appendEntry(std::string_view(value_));  // ends at a NUL of the name
    }
    void entry(std::string_view name, std::string_view value) { buffer_.appendEntry(name, value); }
    void beginComposite(std::string_view name) {
        name_ = name;
        value_.clear();
    }
    void item(std::string_view name, std::string_view value) {
        value_.append("[").append(name).append(":").append(value).append("]");
    }
    void itemCut(std::string_view name) { value_.append("[").append(name); }
    void endComposite() {
        const std::string_view value(value_);
        buffer_.appendEntry(name_, value.size(),
                            [value](char* out) { std::memcpy(out, value.data(), value.size()); });
    }
    [[noreturn]] void missing(const MissingConstant& constant) {
        detail::throwNoConstant(constant.key);
    }

  private:
    OutputBuffer& buffer_;
    std::string_view name_;
    std::string value_;
};

// The text that render(sink), a walk of RenderWalk.h, makes: sized, then
// written into one block. Nothing when the walk finds a constant missing.
// Raises std::bad_alloc when memory runs out or the text needs more than
// OutputBuffer::kMaxCapacity bytes.
template <class Render>
std::optional<OutputBuffer> renderSized(Render render) {
    LengthSink length;
    if (!render(length))
        return std::nullopt;
    {
        OutputBuffer text = OutputBuffer::withRoom(length.room());
        WritingSink writer(text.data());
        render(writer);
        if (!writer.holdsNul()) {
            *writer.end() = '\0';
            text.setLength(static_cast<std::int32_t>(writer.end() - text.data()));
            return text;
        }
    }
    // A NUL cuts a text short: render it again, entry by entry.
    OutputBuffer text;
    BufferSink careful(text);
    render(careful);
    return text;
}

}  // namespace Sonalith
