#include "platform/Random.h"

#include <random>

namespace platform {
namespace {
std::mt19937& Engine()
{
    static std::mt19937 engine(12345u);
    return engine;
}
}  // namespace

void Randomize(std::uint32_t seed) { Engine().seed(seed); }

std::int32_t Random(std::int32_t n)
{
    if (n <= 0)
        return 0;
    // The engine's numbers have 32 bits, so the remainder is taken in 32 bits: a 64-bit
    // division costs several times as much, once for every sprite a level load makes.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(Engine()()) % static_cast<std::uint32_t>(n));
}

double RandomFloat() { return (Engine()() >> 5) * (1.0 / 134217728.0); }

}  // namespace platform
