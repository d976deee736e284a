// Counts the heap bytes in use by the whole benchmark program. The program
// replaces the global operator new and delete, and pugixml's allocator can be
// pointed at countedAllocate/countedFree, so both libraries are measured the
// same way: each block counts with its usable size as the C heap reports it,
// so the heap's rounding and any unused tail of an arena block count too.
#pragma once

#include <cstddef>
#include <cstdint>

namespace SonalithBench::Allocations {

std::int64_t live();
// The largest live() since the last resetPeak().
std::int64_t peak();
void resetPeak();

void* countedAllocate(std::size_t size);
void countedFree(void* block);

}  // namespace SonalithBench::Allocations
