// The sinks the exports render into (see RenderWalk.h). A text is written
// straight into a block: first into a new OutputBuffer's, which most texts fit;
// a text that does not is sized (LengthSink) and written again into one block
// of the size appending its entries would have grown to, so that it takes no
// copies and no growth however long it is. Both take names and values whole; a
// NUL in any of them, which ends the host's text there, makes the text render
// again entry by entry into an OutputBuffer (BufferSink), each text cut as the
// host reads it.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Bytes.h"
#include "OutputBuffer.h"
#include "RenderWalk.h"

namespace Sonalith {

// The room an entry asks of a text (OutputBuffer::appendEntry's rule): with a
// value of name and value size bytes together, and a name-only one of size
// bytes.
constexpr std::int64_t roomOfEntry(std::int64_t size) {
    return size + 4;
}
constexpr std::int64_t roomOfNameOnly(std::int64_t size, bool emptyText) {
    return size + (emptyText ? 4 : 5);
}
// A block's header, "[" + its name + "] :".
constexpr std::int64_t headerLength(std::size_t blockName) {
    return static_cast<std::int64_t>(blockName) + 4;
}

// The length of a text, and the room that appending it entry by entry asks of
// an OutputBuffer. It keeps the constants that presets resolve to, in order,
// so that the writing takes them without looking them up again.
class LengthSink {
  public:
    static constexpr bool kCutsAtNul = false;

    SONALITH_HOT_INLINE const std::string* constant(const ConstantTable& table,
                                                    std::string_view key) {
        const std::string* value = findConstant(table, key);
        if (value)
            constants_.push_back(value);
        return value;
    }

    SONALITH_HOT_INLINE bool header(std::string_view blockName, std::size_t entries) {
        // Most entries name one constant at most.
        constants_.reserve(constants_.size() + entries);
        const std::int64_t header = headerLength(blockName.size());
        add(header + (length_ == 0 ? 0 : 4), roomOfNameOnly(header, length_ == 0));
        return true;
    }
    SONALITH_HOT_INLINE bool entry(std::string_view name, std::string_view value) {
        addEntry(static_cast<std::int64_t>(name.size() + value.size()));
        return true;
    }
    SONALITH_HOT_INLINE bool beginComposite(std::string_view name) {
        pending_ = static_cast<std::int64_t>(name.size());
        return true;
    }
    SONALITH_HOT_INLINE bool item(std::string_view name, std::string_view value) {
        pending_ += static_cast<std::int64_t>(name.size() + value.size()) + 3;
        return true;
    }
    SONALITH_HOT_INLINE bool endComposite() {
        addEntry(pending_);
        return true;
    }
    void missing(const MissingConstant&) {}

    // The most room a step asked for: the text's length and more.
    std::int64_t room() const { return room_; }
    const std::vector<const std::string*>& constants() const { return constants_; }

  private:
    SONALITH_HOT_INLINE void addEntry(std::int64_t size) {
        add(size + (length_ == 0 ? 1 : 3), roomOfEntry(size));
    }
    SONALITH_HOT_INLINE void add(std::int64_t added, std::int64_t room) {
        room_ = std::max(room_, length_ + room);
        length_ += added;
    }

    std::int64_t length_ = 0;
    std::int64_t room_ = 0;
    std::int64_t pending_ = 0;
    std::vector<const std::string*> constants_;
};

// Writes a text whole into a block of capacity bytes, while every entry finds
// the room appending would ask for (so that a text it completes has the block
// appending would have given it); stops, full, at the first that does not.
// Takes the constants a LengthSink found, or looks them up. Notes whether a
// name or value held a NUL.
class WritingSink {
  public:
    static constexpr bool kCutsAtNul = false;

    WritingSink(char* block, std::int32_t capacity, const LengthSink* sized = nullptr)
        : begin_(block),
          end_(block + capacity),
          out_(block),
          constant_(sized ? sized->constants().data() : nullptr) {}

    SONALITH_HOT_INLINE const std::string* constant(const ConstantTable& table,
                                                    std::string_view key) {
        return constant_ ? *constant_++ : findConstant(table, key);
    }

    SONALITH_HOT_INLINE bool header(std::string_view blockName, std::size_t) {
        const bool empty = out_ == begin_;
        if (!fits(roomOfNameOnly(headerLength(blockName.size()), empty)))
            return false;
        if (!empty) {
            std::memcpy(out_, "\r\n\r\n", 4);
            out_ += 4;
        }
        *out_++ = '[';
        out_ = bytes::copy(out_, blockName, holdsNul_);
        std::memcpy(out_, "] :", 3);
        out_ += 3;
        return true;
    }
    SONALITH_HOT_INLINE bool entry(std::string_view name, std::string_view value) {
        if (!fits(roomOfEntry(static_cast<std::int64_t>(name.size() + value.size()))))
            return false;
        out_ = bytes::copy(startEntry(name), value, holdsNul_);
        return true;
    }
    SONALITH_HOT_INLINE bool beginComposite(std::string_view name) {
        entryStart_ = out_;
        pending_ = static_cast<std::int64_t>(name.size());
        if (!fits(roomOfEntry(pending_)))
            return false;
        out_ = startEntry(name);
        return true;
    }
    SONALITH_HOT_INLINE bool item(std::string_view name, std::string_view value) {
        pending_ += static_cast<std::int64_t>(name.size() + value.size()) + 3;
        if (end_ - entryStart_ < roomOfEntry(pending_))
            return full();
        *out_++ = '[';
        out_ = bytes::copy(out_, name, holdsNul_);
        *out_++ = ':';
        out_ = bytes::copy(out_, value, holdsNul_);
        *out_++ = ']';
        return true;
    }
    bool endComposite() { return true; }
    void missing(const MissingConstant&) {}

    // Ends the text with its NUL; its length.
    std::int32_t finish() {
        *out_ = '\0';
        return static_cast<std::int32_t>(out_ - begin_);
    }
    bool isFull() const { return full_; }
    bool holdsNul() const { return holdsNul_; }

  private:
    SONALITH_HOT_INLINE bool fits(std::int64_t room) { return end_ - out_ >= room || full(); }
    bool full() {
        full_ = true;
        return false;
    }
    // The line break before an entry with a value, its name and its '='.
    SONALITH_HOT_INLINE char* startEntry(std::string_view name) {
        char* out = out_;
        if (out != begin_) {
            out[0] = '\r';
            out[1] = '\n';
            out += 2;
        }
        out = bytes::copy(out, name, holdsNul_);
        *out++ = '=';
        return out;
    }

    char* const begin_;
    char* const end_;
    char* out_;
    char* entryStart_ = nullptr;  // of the composite entry being written
    std::int64_t pending_ = 0;    // its name's and items' bytes so far
    const std::string* const* constant_;
    bool full_ = false;
    bool holdsNul_ = false;
};

// Appends to an OutputBuffer entry by entry, each text as the host reads it. A
// missing constant raises std::out_of_range, as the table's strict lookup
// does: the entry in hand is not appended.
class BufferSink {
  public:
    static constexpr bool kCutsAtNul = true;

    explicit BufferSink(OutputBuffer& buffer) : buffer_(buffer) {}

    const std::string* constant(const ConstantTable& table, std::string_view key) {
        return findConstant(table, key);
    }

    bool header(std::string_view blockName, std::size_t) {
        value_.assign("[").append(blockName).append("] :");
        buffer_.appendEntry(std::string_view(value_));  // ends at a NUL of the name
        return true;
    }
    bool entry(std::string_view name, std::string_view value) {
        buffer_.appendEntry(name, value);
        return true;
    }
    bool beginComposite(std::string_view name) {
        name_ = name;
        value_.clear();
        return true;
    }
    bool item(std::string_view name, std::string_view value) {
        value_.append("[").append(name).append(":").append(value).append("]");
        return true;
    }
    bool itemCut(std::string_view name) {
        value_.append("[").append(name);
        return true;
    }
    bool endComposite() {
        const std::string_view value(value_);
        buffer_.appendEntry(name_, value.size(),
                            [value](char* out) { std::memcpy(out, value.data(), value.size()); });
        return true;
    }
    [[noreturn]] void missing(const MissingConstant& constant) {
        detail::throwNoConstant(constant.key);
    }

  private:
    OutputBuffer& buffer_;
    std::string_view name_;
    std::string value_;
};

// The text that render(sink), a walk of RenderWalk.h, makes; nothing when the
// walk finds a constant missing. Raises std::bad_alloc when memory runs out or
// the text needs more than OutputBuffer::kMaxCapacity bytes.
template <class Render>
std::optional<OutputBuffer> renderText(Render render) {
    bool whole;
    bool cut;
    {
        OutputBuffer text = OutputBuffer::forWriting();
        WritingSink writer(text.data(), text.capacity());
        whole = render(writer);
        cut = writer.holdsNul();
        if (whole && !cut) {
            text.setLength(writer.finish());
            return text;
        }
        if (!whole && !writer.isFull())
            return std::nullopt;  // a constant is missing
    }
    if (!whole) {
        // Longer than the first block: sized, then written once.
        LengthSink length;
        if (!render(length))
            return std::nullopt;
        if (!cut) {
            OutputBuffer text = OutputBuffer::forWriting(length.room());
            WritingSink writer(text.data(), text.capacity(), &length);
            render(writer);
            if (!writer.holdsNul()) {
                text.setLength(writer.finish());
                return text;
            }
        }
    }
    // A NUL cuts a text short: render it again, entry by entry. Every
    // constant it needs was found above.
    OutputBuffer text;
    BufferSink careful(text);
    render(careful);
    return text;
}

}  // namespace Sonalith
