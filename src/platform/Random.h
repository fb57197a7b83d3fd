#pragma once
#include <cstdint>

namespace platform {

// The program's one pseudo-random generator. Random(n) gives 0 .. n-1 (0 when n <= 0).
void Randomize(std::uint32_t seed);
std::int32_t Random(std::int32_t n);
double RandomFloat();  // 0 <= x < 1

}  // namespace platform
