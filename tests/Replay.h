// What a regression test program does with each kept input: the checks of the
// harnesses it is built with.
#pragma once

#include <cstddef>
#include <cstdint>

namespace SonalithFuzz {

void exerciseKept(const std::uint8_t* data, std::size_t size);

}  // namespace SonalithFuzz
