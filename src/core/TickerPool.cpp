#include "core/TickerPool.h"

#include <array>
#include <memory>
#include <new>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define QUORVIN_POOL_POISONS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUORVIN_POOL_POISONS 1
#endif
#endif

#ifdef QUORVIN_POOL_POISONS
#include <sanitizer/asan_interface.h>
#endif

namespace {

constexpr std::size_t Granule = CTickerPool::Granule;
constexpr std::size_t ClassCount = CTickerPool::MaxPooledSize / Granule;
constexpr std::size_t ChunkBytes = 64 * 1024;
static_assert(alignof(std::max_align_t) <= Granule);

// A block on the free list holds the link to the next one of its size.
struct FreeBlock {
    FreeBlock* next;
};

struct SizeClass {
    FreeBlock* free = nullptr;
    // What the newest chunk of this size has not handed out yet.
    std::byte* unused = nullptr;
    std::byte* end = nullptr;
};

// The address sanitizer is told which blocks are not in use, so that a ticker touched after its
// release is still reported there, as it would be with a block of the system's.
void MarkUnused([[maybe_unused]] void* at, [[maybe_unused]] std::size_t bytes)
{
#ifdef QUORVIN_POOL_POISONS
    ASAN_POISON_MEMORY_REGION(at, bytes);
#endif
}

void MarkInUse([[maybe_unused]] void* at, [[maybe_unused]] std::size_t bytes)
{
#ifdef QUORVIN_POOL_POISONS
    ASAN_UNPOISON_MEMORY_REGION(at, bytes);
#endif
}

struct Pool {
    std::array<SizeClass, ClassCount> classes{};
    std::vector<std::unique_ptr<std::byte[]>> chunks;
};

// The pool is never destroyed: the destructor of a static object made before it (the program's
// own objects, at an exit from anywhere) may still release tickers, and their blocks must still
// be there. The chunks go back to the system with the process.
Pool& ThePool()
{
    alignas(Pool) static std::byte storage[sizeof(Pool)];
    static Pool* const pool = ::new (static_cast<void*>(storage)) Pool;
    return *pool;
}

std::size_t ClassOf(std::size_t size) { return (size == 0 ? 0 : (size - 1) / Granule); }
std::size_t BlockBytes(std::size_t sizeClass) { return (sizeClass + 1) * Granule; }

}  // namespace

void* CTickerPool::Allocate(std::size_t size)
{
    if (size > MaxPooledSize)
        return ::operator new(size);
    Pool& pool = ThePool();
    const std::size_t sizeClass = ClassOf(size);
    const std::size_t bytes = BlockBytes(sizeClass);
    SizeClass& blocks = pool.classes[sizeClass];
    if (FreeBlock* block = blocks.free) {
        MarkInUse(block, bytes);
        blocks.free = block->next;
        return block;
    }
    if (blocks.unused == blocks.end) {
        const std::size_t chunkSize = ChunkBytes / bytes * bytes;
        pool.chunks.push_back(std::make_unique_for_overwrite<std::byte[]>(chunkSize));
        blocks.unused = pool.chunks.back().get();
        blocks.end = blocks.unused + chunkSize;
        MarkUnused(blocks.unused, chunkSize);
    }
    std::byte* block = blocks.unused;
    blocks.unused += bytes;
    MarkInUse(block, bytes);
    return block;
}

void CTickerPool::Release(void* block, std::size_t size) noexcept
{
    if (!block)
        return;
    if (size > MaxPooledSize) {
        ::operator delete(block);
        return;
    }
    const std::size_t sizeClass = ClassOf(size);
    SizeClass& blocks = ThePool().classes[sizeClass];
    auto* freed = static_cast<FreeBlock*>(block);
    freed->next = blocks.free;
    blocks.free = freed;
    MarkUnused(block, BlockBytes(sizeClass));
}
