#include "TreeBuffer.h"

#include "LargeBlock.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace Vesk::detail {

namespace {

char* allocateBlock(std::size_t size) {
    return static_cast<char*>(allocateLarge(size));
}

}  // namespace

// A tuning file's tree takes about its document's size (the records and
// copies of names and values, less the white space and close tags), so the
// first block rarely needs to grow; what of it is never written is never
// touched either.
TreeBuffer::TreeBuffer(std::size_t documentSize) {
    const std::size_t size = documentSize / 2 * 3 + 256 + kSlack;
    block_.reset(allocateBlock(size));
    start_ = {block_.get(), block_.get() + size - kSlack};
}

Output TreeBuffer::grow(Output out, std::size_t n) {
    const auto used = static_cast<std::size_t>(out.cursor - block_.get());
    const auto capacity = static_cast<std::size_t>(out.limit - block_.get()) + kSlack;
    const std::size_t size = std::max(capacity * 2, used + n + kSlack);
    std::unique_ptr<char, Free> grown(allocateBlock(size));
    std::memcpy(grown.get(), block_.get(), used);
    block_ = std::move(grown);
    char* const base = block_.get();
    return {base + used, base + size - kSlack};
}

void TreeBuffer::release(const void* first) noexcept {
    ::operator delete(const_cast<void*>(first));
}

}  // namespace Vesk::detail
