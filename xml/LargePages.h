// Advice to the system that a large block of the reader's memory is about to be
// written whole: on Linux the block may then be backed by 2 MiB pages, which
// costs one page fault where 512 small pages would cost one each (for a large
// document, faulting in fresh pages is most of the time spent outside the
// parse). Elsewhere, and for blocks under 4 MiB, it does nothing.
#pragma once

#include <cstddef>

namespace Vesk::detail {

void adviseLargePages(void* block, std::size_t size) noexcept;

}  // namespace Vesk::detail
