// The program's global operator new and delete, replaced (FailingAllocator.cpp)
// so that a test can count the live allocations and make the k-th allocation
// from now on fail: the throwing forms raise std::bad_alloc, the nothrow forms
// return null. The library's text blocks (api/TextBlock.h, from the C heap) are
// replaced too, and count and fail alike. Link the code under test statically
// into the test program, so that every allocation it makes comes through here.
#pragma once

#include <cstddef>
#include <cstdint>

namespace testing_alloc {

// Allocations made and not yet freed, by this program's operator new.
std::int64_t liveAllocations();

// The largest single allocation since resetLargest.
std::size_t largestAllocation();
void resetLargest();

// From now on the k-th allocation (k >= 1) fails, and only that one.
void failAt(std::int64_t k);
// No allocation fails any more. Returns how many failed since failAt.
std::int64_t disarm();

}  // namespace testing_alloc
