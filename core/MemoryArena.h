// Bump allocation for objects that all die together (an object module, a debugger expression):
// released blocks go to a process-wide free list and are reused, never given back to the system.
#pragma once

#include <cstddef>
#include <cstdint>

struct ArenaBlock;

// Not thread-safe: the free list and the current arena belong to the GUI (or only) thread.
class MemoryArena {
public:
    MemoryArena() = default;
    // How released blocks come to read 0xFE. An ordinary arena fills them as it releases them,
    // so that what still points into them reads the filler. One whose records nothing reaches
    // after its release (a compiled unit's) leaves the fill to the ordinary arena that takes
    // the block next, so the blocks of the last arenas a process releases are never touched
    // again; only builds for finding faults fill there (fillsOnTake), elsewhere the taker gets
    // such a block as it was left. One whose every allocation its user clears (or writes whole)
    // before reading does the same, and takes the blocks it is given as they were left.
    enum LateFill { lateFill };
    enum ClearedByUser { clearedByUser };
    explicit MemoryArena(LateFill) : m_lateFill(true) {}
    explicit MemoryArena(ClearedByUser) : m_lateFill(true), m_clearedByUser(true) {}
    MemoryArena(const MemoryArena &) = delete;
    MemoryArena &operator=(const MemoryArena &) = delete;
    ~MemoryArena();

    // Size rounded up to 8; the memory is not cleared.
    void *allocate(std::size_t size)
    {
        // Inline, as every object of a module is carved here: the block in use serves all but
        // a few requests. A size past the block's (or past 32 bits) takes the general path.
        if (m_current && size <= m_blockSize - m_used) {
            const auto rounded = static_cast<std::uint32_t>((size + 7) & ~std::size_t(7));
            if (rounded <= m_blockSize - m_used) {
                void *memory = blockData() + m_used;
                m_used += rounded;
                return memory;
            }
        }
        return allocateInNewBlock(size);
    }
    // Storage that grows by replacement (a container's): a piece handed back through recycle
    // serves a later request of this arena that fits it before fresh memory is carved.
    void *allocateRecyclable(std::size_t size)
    {
        if (m_recycledClasses != 0 && size <= kLargestRecycled && size > 0) {
            const unsigned c = recycleClassFor(size);
            if (void *piece = takeRecycled(c))
                return piece;
        }
        return allocate(size);
    }
    // Takes back a piece of this arena's that its user no longer needs (a container's old
    // storage after it grew); pieces too small or too large to be worth keeping are dropped.
    void recycle(void *memory, std::size_t size);
    // Hands every block to the free list, filled with 0xFE (or to be filled, as above: builds
    // with the address sanitizer fill at once whatever the arena); earlier allocations become
    // invalid.
    void releaseAll();
    // Gives the unused end of the newest block back when nothing was carved after it, so a
    // finished arena (a module just read) holds what it uses and the next one starts there.
    // Later allocations take a new block.
    void trim();

    // Whether an ordinary arena fills a block released unfilled as it takes it: in unoptimised
    // builds and under the address sanitizer.
    static bool fillsOnTake();

    std::uint32_t used() const { return m_used; }
    std::uint32_t blockSize() const { return m_blockSize; }
    // The bytes of the blocks it holds, used or not.
    std::size_t heldBytes() const { return m_heldBytes; }

private:
    // Pieces are kept by the power of two they reach: class c holds pieces of at least 1 << c
    // bytes, and a request is served only from the class of the least power of two that
    // holds it.
    static constexpr std::size_t kSmallestRecycled = 16;
    static constexpr std::size_t kLargestRecycled = std::size_t(1) << 16;
    static constexpr unsigned kRecycleClasses = 17;
    static unsigned recycleClassFor(std::size_t size)
    {
        return unsigned(64 - __builtin_clzll((unsigned long long)(size - 1) | 1));
    }
    void *takeRecycled(unsigned c);
    void *allocateInNewBlock(std::size_t size);
    // A block's data follows its two-word header (the block list's link and its length).
    static constexpr std::size_t kBlockHeader = 2 * sizeof(void *);
    unsigned char *blockData() const { return reinterpret_cast<unsigned char *>(m_current) + kBlockHeader; }

    ArenaBlock *m_current = nullptr;
    std::uint32_t m_used = 0;
    std::uint32_t m_blockSize = 0;
    std::size_t m_heldBytes = 0;
    std::uint32_t m_recycledClasses = 0; // bit c: class c holds a piece
    bool m_lateFill = false;
    bool m_clearedByUser = false;
    void *m_recycled[kRecycleClasses] = {};
};

namespace memory_arena_detail {
// The arena arenaAllocate serves; only setCurrentArena changes it (and a destroyed arena
// that was current clears it).
extern MemoryArena *currentArena;
void *allocateInFirstArena(std::size_t size);
} // namespace memory_arena_detail

// Makes arena (or null) the arena arenaAllocate uses; returns the previous one to restore later.
// Inline with arenaAllocate: the reader and the linker's phases switch arenas around the
// objects they make, tens of times a module.
inline MemoryArena *setCurrentArena(MemoryArena *arena)
{
    MemoryArena *previous = memory_arena_detail::currentArena;
    memory_arena_detail::currentArena = arena;
    return previous;
}

// Allocates from the current arena, making a process-lifetime one current when there is none.
// Inline, as every object of the model is carved through it: a link of many modules makes
// tens of them a module.
inline void *arenaAllocate(std::size_t size)
{
    if (MemoryArena *arena = memory_arena_detail::currentArena)
        return arena->allocate(size);
    return memory_arena_detail::allocateInFirstArena(size);
}
