// The sinks the exports render into (see RenderWalk.h). A text is written
// straight into a new OutputBuffer's block, which grows as appending would
// grow it (WritingSink), in one walk: most texts fit the first block, and a
// long one is moved by the heap a few times at most. Names and values are
// taken whole; a NUL in any of them, which ends the host's text there, makes
// the text render again entry by entry into an OutputBuffer (BufferSink),
// each text cut as the host reads it.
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

// Writes a text whole into an OutputBuffer's block, growing the block before
// each entry as appending the entry would (doubling it until the room the
// entry asks for is free), so that the text has the block appending would
// have given it, without appending's zero fill and per-entry checks. Notes
// whether a name or value held a NUL: from there it writes nothing more but
// still walks on, so that every constant the text needs has been looked up.
class WritingSink {
  public:
    static constexpr bool kCutsAtNul = false;

    explicit WritingSink(OutputBuffer& text)
        : text_(text), begin_(text.data()), end_(begin_ + text.capacity()), out_(begin_) {}

    SONALITH_HOT_INLINE const std::string* constant(const ConstantTable& table,
                                                    std::string_view key) {
        return findConstant(table, key);
    }

    SONALITH_HOT_INLINE bool header(std::string_view blockName, std::size_t) {
        if (holdsNul_)
            return true;
        const bool empty = out_ == begin_;
        makeRoom(out_, roomOfNameOnly(headerLength(blockName.size()), empty));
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
        if (holdsNul_)
            return true;
        makeRoom(out_, roomOfEntry(static_cast<std::int64_t>(name.size() + value.size())));
        out_ = bytes::copy(startEntry(name), value, holdsNul_);
        return true;
    }
    SONALITH_HOT_INLINE bool beginComposite(std::string_view name) {
        if (holdsNul_)
            return true;
        pending_ = static_cast<std::int64_t>(name.size());
        makeRoom(out_, roomOfEntry(pending_));
        entryStart_ = out_ - begin_;
        out_ = startEntry(name);
        return true;
    }
    SONALITH_HOT_INLINE bool item(std::string_view name, std::string_view value) {
        if (holdsNul_)
            return true;
        // The room of the whole entry so far, from where it starts: appending
        // asks for the entry's room once, with all its items.
        pending_ += static_cast<std::int64_t>(name.size() + value.size()) + 3;
        makeRoom(begin_ + entryStart_, roomOfEntry(pending_));
        *out_++ = '[';
        out_ = bytes::copy(out_, name, holdsNul_);
        *out_++ = ':';
        out_ = bytes::copy(out_, value, holdsNul_);
        *out_++ = ']';
        return true;
    }
    bool endComposite() { return true; }
    void missing(const MissingConstant&) {}

    // Ends the text: its NUL and the block's zero tail.
    void finish() { text_.setLength(static_cast<std::int32_t>(out_ - begin_)); }
    bool holdsNul() const { return holdsNul_; }

  private:
    // Room bytes free from at (where the entry starts), the block doubled
    // until they are. Raises std::bad_alloc.
    SONALITH_HOT_INLINE void makeRoom(const char* at, std::int64_t room) {
        if (end_ - at < room)
            grow(at, room);
    }
    void grow(const char* at, std::int64_t room) {
        const std::ptrdiff_t written = out_ - begin_;
        text_.growWhileWriting(static_cast<std::int32_t>(at - begin_), room);
        begin_ = text_.data();
        end_ = begin_ + text_.capacity();
        out_ = begin_ + written;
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

    OutputBuffer& text_;
    char* begin_;
    char* end_;
    char* out_;
    std::ptrdiff_t entryStart_ = 0;  // of the composite entry being written
    std::int64_t pending_ = 0;       // its name's and items' bytes so far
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
    {
        OutputBuffer text = OutputBuffer::forWriting();
        WritingSink writer(text);
        if (!render(writer))
            return std::nullopt;  // a constant is missing
        if (!writer.holdsNul()) {
            writer.finish();
            return text;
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
