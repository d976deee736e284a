// Memory for the arena's large blocks. On Linux a block of 4 MiB or more is a
// private mapping of its own, advised for 2 MiB pages: one page fault then
// stands for 512, and faulting in fresh pages is most of what opening a large
// document costs beyond the parse. The advice dies with the mapping, so nothing
// of it touches the host's heap. Elsewhere, or when the system says no, the
// caller uses the general heap.
#pragma once

#include <cstddef>

namespace Vesk::detail {

// A block of size bytes, or null when the heap is to be used.
void* mapLargeBlock(std::size_t size) noexcept;
// Releases a block that mapLargeBlock(size) returned.
void unmapLargeBlock(void* block, std::size_t size) noexcept;

}  // namespace Vesk::detail
