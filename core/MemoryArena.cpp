// The arena's blocks and the process-wide free list. Blocks carry their own length so a freed
// block can serve any later request that fits, whichever arena asks.
#include "core/MemoryArena.h"

#include "core/LargePages.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <limits>
#include <new>

// The header is 16 bytes, so the data that follows it keeps the allocator's 16-byte alignment.
// A block an arena released unfilled is filled when an ordinary arena takes it.
struct ArenaBlock {
    ArenaBlock *next;
    std::uint32_t length;
    bool unfilled;  // released and not yet filled with 0xFE

    unsigned char *data() { return reinterpret_cast<unsigned char *>(this + 1); }
};
static_assert(sizeof(ArenaBlock) == 2 * sizeof(void *), "the arena's inline allocation finds a block's data there");

namespace {

constexpr std::size_t kStandardBlock = 8192;

// Under the address sanitizer every released block is filled at once, so that a use after the
// release reads the filler rather than what was there.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kFillAtRelease = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kFillAtRelease = true;
#else
constexpr bool kFillAtRelease = false;
#endif
#else
constexpr bool kFillAtRelease = false;
#endif

// A block released unfilled is filled when an ordinary arena takes it only in builds for finding
// faults. Elsewhere the taker gets it as it was left, as from malloc: filling it cost the
// compiler 240 MB of writes a compile of 200,000 lines with -O (the blocks go from the unit's
// trees to its object and back), 2 % of its instructions.
#if !defined(__OPTIMIZE__)
constexpr bool kFillOnTake = true;
#else
constexpr bool kFillOnTake = kFillAtRelease;
#endif

ArenaBlock *g_freeList = nullptr;

// Blocks are never given back, so new ones are carved from large chunks instead of one heap
// allocation each; a request that would waste much of a chunk gets memory of its own.
constexpr std::size_t kChunk = std::size_t(2) << 20;
unsigned char *g_chunkStart = nullptr;
unsigned char *g_chunkNext = nullptr;
unsigned char *g_chunkEnd = nullptr;

std::size_t blockBytes(std::size_t length)
{
    return (sizeof(ArenaBlock) + length + 15) & ~std::size_t(15);
}

void *newBlockMemory(std::size_t bytes)
{
    bytes = (bytes + 15) & ~std::size_t(15);
    if (bytes > kChunk / 4)
        return allocateLargePages(bytes);
    if (bytes > static_cast<std::size_t>(g_chunkEnd - g_chunkNext)) {
        g_chunkStart = g_chunkNext = static_cast<unsigned char *>(allocateLargePages(kChunk));
        g_chunkEnd = g_chunkNext + kChunk;
    }
    void *memory = g_chunkNext;
    g_chunkNext += bytes;
    return memory;
}

// First fit in free-list order (most recently released first), else a new block.
ArenaBlock *takeBlock(std::size_t wanted, bool clearedByUser)
{
    ArenaBlock **link = &g_freeList;
    for (ArenaBlock *b = g_freeList; b; link = &b->next, b = b->next) {
        if (b->length >= wanted) {
            *link = b->next;
            if (kFillOnTake && b->unfilled && !clearedByUser) {
                std::memset(b->data(), 0xFE, b->length);
                b->unfilled = false;
            }
            return b;
        }
    }
    auto *block = static_cast<ArenaBlock *>(newBlockMemory(sizeof(ArenaBlock) + wanted));
    block->length = static_cast<std::uint32_t>(wanted);
    block->unfilled = false;
    return block;
}

} // namespace

bool MemoryArena::fillsOnTake()
{
    return kFillOnTake;
}

MemoryArena *memory_arena_detail::currentArena = nullptr;

MemoryArena::~MemoryArena()
{
    releaseAll();
    // A destroyed arena must never be allocated from; its owner should have replaced it.
    if (memory_arena_detail::currentArena == this)
        memory_arena_detail::currentArena = nullptr;
}

void *MemoryArena::allocateInNewBlock(std::size_t size)
{
    // Block sizes are 32-bit; a larger request is an allocation failure, not a silent wrap.
    if (size > std::numeric_limits<std::uint32_t>::max() - 7)
        throw std::bad_alloc();
    size = (size + 7) & ~std::size_t(7);
    if (!m_current || m_used + size > m_blockSize) {
        ArenaBlock *block = takeBlock(size > kStandardBlock ? size : kStandardBlock, m_clearedByUser);
        block->next = m_current;
        m_current = block;
        m_blockSize = static_cast<std::uint32_t>(block->length);
        m_heldBytes += block->length;
        m_used = 0;
    }
    void *memory = m_current->data() + m_used;
    m_used += static_cast<std::uint32_t>(size);
    return memory;
}

void MemoryArena::recycle(void *memory, std::size_t size)
{
    size = size & ~std::size_t(7);
    if (!memory || size < kSmallestRecycled)
        return;
    if (size > kLargestRecycled)
        size = kLargestRecycled;
    // The floor of the power of two: every piece of class c holds at least 1 << c bytes.
    const unsigned c = unsigned(63 - __builtin_clzll((unsigned long long)size));
    *static_cast<void **>(memory) = m_recycled[c];
    m_recycled[c] = memory;
    m_recycledClasses |= 1u << c;
}

void *MemoryArena::takeRecycled(unsigned c)
{
    // Only the request's own class: a large piece cut for a small request would be lost to
    // the large request that comes next (a list growing by doubling asks for each size once).
    if (!(m_recycledClasses & (1u << c)))
        return nullptr;
    void *piece = m_recycled[c];
    m_recycled[c] = *static_cast<void **>(piece);
    if (!m_recycled[c])
        m_recycledClasses &= ~(1u << c);
    return piece;
}

void MemoryArena::trim()
{
    if (!m_current)
        return;
    auto *block = reinterpret_cast<unsigned char *>(m_current);
    const std::size_t kept = (std::size_t(m_used) + 15) & ~std::size_t(15);
    if (block < g_chunkStart || block >= g_chunkEnd || block + blockBytes(m_current->length) != g_chunkNext
        || kept >= m_current->length)
        return;
    g_chunkNext = block + blockBytes(kept);
    m_heldBytes -= m_current->length - kept;
    m_current->length = static_cast<std::uint32_t>(kept);
    m_blockSize = m_used;
}

void MemoryArena::releaseAll()
{
    ArenaBlock *block = m_current;
    while (block) {
        ArenaBlock *next = block->next;
        const bool fill = kFillAtRelease || !m_lateFill;
        if (fill)
            std::memset(block->data(), 0xFE, block->length);
        block->unfilled = !fill;
        block->next = g_freeList;
        g_freeList = block;
        block = next;
    }
    m_current = nullptr;
    m_used = 0;
    m_blockSize = 0;
    m_heldBytes = 0;
    m_recycledClasses = 0;
    std::fill(std::begin(m_recycled), std::end(m_recycled), nullptr);
}

// The arenas made for want of a current one live as long as the process, but another arena
// made current leaves nothing else pointing at them: they are noted here, where a leak
// checker sees them (a plain array, so nothing of it is destroyed before the check at exit).
namespace {
MemoryArena *g_processArenas[64];
std::size_t g_processArenaCount = 0;
} // namespace

void *memory_arena_detail::allocateInFirstArena(std::size_t size)
{
    currentArena = new MemoryArena;
    if (g_processArenaCount < std::size(g_processArenas))
        g_processArenas[g_processArenaCount++] = currentArena;
    return currentArena->allocate(size);
}
