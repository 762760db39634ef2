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
    MemoryArena(const MemoryArena &) = delete;
    MemoryArena &operator=(const MemoryArena &) = delete;
    ~MemoryArena();

    // Size rounded up to 8; the memory is not cleared.
    void *allocate(std::size_t size);
    // Hands every block to the free list, filled with 0xFE; earlier allocations become invalid.
    void releaseAll();
    // Gives the unused end of the newest block back when nothing was carved after it, so a
    // finished arena (a module just read) holds what it uses and the next one starts there.
    // Later allocations take a new block.
    void trim();

    std::uint32_t used() const { return m_used; }
    std::uint32_t blockSize() const { return m_blockSize; }

private:
    ArenaBlock *m_current = nullptr;
    std::uint32_t m_used = 0;
    std::uint32_t m_blockSize = 0;
};

// Makes arena (or null) the arena arenaAllocate uses; returns the previous one to restore later.
MemoryArena *setCurrentArena(MemoryArena *arena);
// Allocates from the current arena, making a process-lifetime one current when there is none.
void *arenaAllocate(std::size_t size);
