#include "core/TickerPool.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

namespace {

struct Block {
    unsigned char* at;
    std::size_t size;
    unsigned char mark;
};

}  // namespace

// Blocks of every size, up to past the pooled ones, live side by side: each is aligned and keeps
// all that was written into it. A released block serves the next request of its size.
TEST(TickerPool, LiveBlocksOfEverySizeKeepTheirBytesAndReleasedOnesAreReused)
{
    std::vector<Block> blocks;
    for (int round = 0; round < 3; ++round) {
        for (std::size_t size = 1; size <= CTickerPool::MaxPooledSize + 40; size += 7) {
            auto* at = static_cast<unsigned char*>(CTickerPool::Allocate(size));
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(at) % CTickerPool::Granule, 0u) << size;
            const auto mark = static_cast<unsigned char>(blocks.size() % 251);
            std::memset(at, mark, size);
            blocks.push_back({at, size, mark});
        }
    }
    for (const Block& b : blocks)
        for (std::size_t i = 0; i < b.size; ++i)
            ASSERT_EQ(b.at[i], b.mark) << b.size << " at " << i;

    for (const std::size_t k : {std::size_t{0}, std::size_t{20}, blocks.size() - 1}) {
        CTickerPool::Release(blocks[k].at, blocks[k].size);
        auto* again = static_cast<unsigned char*>(CTickerPool::Allocate(blocks[k].size));
        if (blocks[k].size <= CTickerPool::MaxPooledSize) {
            EXPECT_EQ(again, blocks[k].at) << blocks[k].size;
        }
        blocks[k].at = again;
    }
    for (const Block& b : blocks)
        CTickerPool::Release(b.at, b.size);
}
