// The heap blocks of the texts handed to the host, from the C heap: a growing
// text is resized in place where the heap has the room, rather than copied into
// every new block, and FreeBuffer releases a block on any thread.
//
// These functions sit in a file of their own so that a test program can
// link its own definitions instead (tests/FailingAllocator.cpp counts them and
// makes them fail), as it replaces the global operator new.
#pragma once

#include <cstddef>

namespace Sonalith {

// A block of size zero bytes; null when memory runs out.
char* allocateTextBlock(std::size_t size) noexcept;

// A block of size bytes, their values unspecified, for a text to be written
// over; null when memory runs out.
char* allocateUnfilledTextBlock(std::size_t size) noexcept;

// The block resized to size bytes, moved or not, its first bytes up to the old
// size kept and the rest unspecified; null when memory runs out, and then block
// is left as it was.
char* resizeTextBlock(char* block, std::size_t size) noexcept;

// Releases a block of the two above; null is accepted.
void releaseTextBlock(char* block) noexcept;

}  // namespace Sonalith
