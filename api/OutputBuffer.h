// The growing text block that ParseSettings and ParseTuningData fill and hand to
// the host, and the entry format shared by every returned text.
#pragma once

#include <cstdint>
#include <memory>

namespace Sonalith {

class OutputBuffer {
  public:
    static constexpr std::int32_t kInitialCapacity = 2048;
    // Capacity is a 32-bit signed count that only doubles: 2048 doubled 19 times.
    static constexpr std::int32_t kMaxCapacity = std::int32_t(1) << 30;

    // A block of kInitialCapacity zero bytes: the empty text. Raises std::bad_alloc.
    OutputBuffer();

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

  private:
    std::unique_ptr<char[]> start_;
    std::int32_t capacity_;
    std::int32_t length_ = 0;
};

// Releases a block that OutputBuffer::release handed out.
void freeText(char* text) noexcept;

}  // namespace Sonalith
