// The chunks are 2 MiB-aligned but not marked for huge pages: a huge page must be a fresh
// contiguous 2 MiB that the kernel compacts and clears on the first touch, which on a busy
// machine costs more than the faults of small pages that recently freed memory serves.
#include "core/LargePages.h"

#include <cstdlib>
#include <new>

namespace {
constexpr std::size_t kHugePage = std::size_t(2) << 20;
}

void *allocateLargePages(std::size_t bytes)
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
    return memory;
}

void releaseLargePages(void *memory)
{
    std::free(memory);
}
