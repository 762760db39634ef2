// Huge pages are a hint (madvise): when the kernel declines, the chunks are ordinary memory.
#include "core/LargePages.h"

#include <cstdlib>
#include <new>
#include <sys/mman.h>

namespace {
constexpr std::size_t kHugePage = std::size_t(2) << 20;
}

void *allocateLargePages(std::size_t bytes, bool huge)
{
    if (bytes < kHugePage) {
        void *memory = std::malloc(bytes);
        if (!memory)
            throw std::bad_alloc();
        return memory;
    }
    const std::size_t rounded = (bytes + kHugePage - 1) & ~(kHugePage - 1);
    void *memory = std::aligned_alloc(kHugePage, rounded);
    if (!memory)
        throw std::bad_alloc();
    if (huge)
        madvise(memory, rounded, MADV_HUGEPAGE);
    return memory;
}

void releaseLargePages(void *memory)
{
    std::free(memory);
}
