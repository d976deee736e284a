/*
 * Passes each call straight to calloc, malloc, realloc or free, so blocks must stay within this
 * family; resizing a null block allocates a new one.
 */
#include "TextBlock.h"

#include <cstdlib>

namespace Sonalith {

char* allocateTextBlock(std::size_t size) noexcept {
    return static_cast<char*>(std::calloc(size, 1));
}

char* allocateUnfilledTextBlock(std::size_t size) noexcept {
    return static_cast<char*>(std::malloc(size));
}

char* resizeTextBlock(char* block, std::size_t size) noexcept {
    return static_cast<char*>(std::realloc(block, size));
}

void releaseTextBlock(char* block) noexcept {
    std::free(block);
}

}  // namespace Sonalith
