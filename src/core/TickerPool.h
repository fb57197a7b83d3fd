#pragma once
#include <cstddef>

// The storage every ticker lives in. A level load makes thousands of sprites of a few sizes and
// the next tick releases as many, so the blocks are kept on one free list per size and reused:
// no system allocation per sprite, and the sprites of one load lie side by side in memory.
// Blocks come from chunks that the pool keeps for the rest of the run; a block larger than
// MaxPooledSize comes from the system. Used from the main thread only, as the tickers are.
class CTickerPool {
public:
    static constexpr std::size_t Granule = 16;  // the block sizes' step and every block's alignment
    static constexpr std::size_t MaxPooledSize = 1024;

    static void* Allocate(std::size_t size);
    // Takes back a block of Allocate; the size is the one it was asked for.
    static void Release(void* block, std::size_t size) noexcept;
};
