// Counts the heap bytes that the benchmark program allocates while counting is
// on. The program replaces the global operator new and delete, and pugixml's
// allocator can be pointed at countedAllocate/countedFree, so both libraries
// are measured the same way: each block counts with its usable size as the C
// heap reports it, so the heap's rounding and any unused tail of an arena block
// count too; so do anonymous mappings made through mmap, by whole pages (the
// library maps its largest blocks itself). Outside a counting window the replacements only forward
// to malloc and free, so that timed benchmarks pay nothing for it.
#pragma once

#include <cstddef>
#include <cstdint>

namespace SonalithBench::Allocations {

// Counting is on from start() to stop(). Only differences of live() within one
// window mean anything: a block freed outside the window it was allocated in
// is not subtracted.
void start();
void stop();
std::int64_t live();
// The largest live() since start().
std::int64_t peak();

void* countedAllocate(std::size_t size);
void countedFree(void* block);

}  // namespace SonalithBench::Allocations
