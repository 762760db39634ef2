// mccomp's allocation functions. A compile makes and drops small nodes and buffers by the
// million (the sets and maps of a walk over a function's trees, the lists of a pass, a trial's
// tables), each alive for a function or less, and the C library's allocator spends 60-100
// instructions on each request and release, merging freed neighbours as it goes. Requests of up
// to 512 bytes come instead from lists by size (multiples of 16 bytes), carved from 64 KiB
// slabs of one reserved range that are never given back; a slab serves one size all its life,
// so a release finds its list from the address alone, whichever form of delete it comes
// through. Larger requests, and every request once the range is used up or could not be
// reserved, go to malloc.
//
// Each thread keeps lists of its own, so a piece released on another thread than the one that
// took it (a thread's own state, released as it ends) joins that thread's lists; the slabs are
// carved from the range with an atomic step.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <sys/mman.h>

namespace {

constexpr std::size_t kGranule = 16;
constexpr std::size_t kLargestPooled = 512;
constexpr unsigned kSizes = kLargestPooled / kGranule + 1;  // index 0 serves a request of 0 bytes
constexpr std::size_t kSlab = std::size_t(64) << 10;
// Address space only: pages are backed as they are first touched. A -O compile of 200,000
// lines carves 21.5 MB of slabs.
constexpr std::size_t kRange = std::size_t(1) << 30;

// The range's start; until it is reserved (and if it never is), the last kRange bytes of the
// address space, where no piece of the program's can lie, so a release tells pieces of the
// range from the rest with one comparison.
std::uintptr_t g_base = std::uintptr_t(0) - kRange;
bool g_reserveTried = false;
std::atomic<std::size_t> g_carved{0};
// The size index each carved slab serves, by slab number (0 for none).
unsigned char g_slabSize[kRange / kSlab];

struct Lists {
    void *free[kSizes];
    unsigned char *next[kSizes];  // the unused rest of the slab each size carves from
    unsigned char *end[kSizes];
};
thread_local Lists t_lists;

void reserve()
{
    g_reserveTried = true;
    void *range = ::mmap(nullptr, kRange, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    // Left to small pages: huge ones, cleared whole as they are first touched, made the peak
    // larger by 2.6 MB at 200,000 lines and the compile no faster.
    if (range == MAP_FAILED)
        return;
    g_base = reinterpret_cast<std::uintptr_t>(range);
}

unsigned indexFor(std::size_t size)
{
    return unsigned((size + kGranule - 1) / kGranule);
}

void *carve(unsigned index)
{
    const std::size_t bytes = index ? index * kGranule : kGranule;
    Lists &lists = t_lists;
    if (std::size_t(lists.end[index] - lists.next[index]) < bytes) {
        if (!g_reserveTried)
            reserve();
        if (g_base == std::uintptr_t(0) - kRange)
            return nullptr;
        const std::size_t offset = g_carved.fetch_add(kSlab, std::memory_order_relaxed);
        if (offset + kSlab > kRange)
            return nullptr;
        g_slabSize[offset / kSlab] = static_cast<unsigned char>(index);
        lists.next[index] = reinterpret_cast<unsigned char *>(g_base + offset);
        lists.end[index] = lists.next[index] + kSlab;
    }
    void *piece = lists.next[index];
    lists.next[index] += bytes;
    return piece;
}

void *allocate(std::size_t size)
{
    if (size <= kLargestPooled) {
        const unsigned index = indexFor(size);
        Lists &lists = t_lists;
        if (void *piece = lists.free[index]) {
            lists.free[index] = *static_cast<void **>(piece);
            return piece;
        }
        if (void *piece = carve(index))
            return piece;
    }
    return std::malloc(size ? size : 1);
}

[[gnu::noinline]] void *allocateOrThrowSlowly(std::size_t size)
{
    for (;;) {
        if (void *memory = allocate(size))
            return memory;
        std::new_handler handler = std::get_new_handler();
        if (!handler)
            throw std::bad_alloc();
        handler();
    }
}

// The path of nearly every request, kept short enough to need no saved registers.
inline void *allocateOrThrow(std::size_t size)
{
    if (size <= kLargestPooled) {
        void *&head = t_lists.free[indexFor(size)];
        if (void *piece = head) {
            head = *static_cast<void **>(piece);
            return piece;
        }
    }
    return allocateOrThrowSlowly(size);
}

inline void release(void *memory) noexcept
{
    const std::uintptr_t offset = reinterpret_cast<std::uintptr_t>(memory) - g_base;
    if (offset < kRange) {
        void *&head = t_lists.free[g_slabSize[offset / kSlab]];
        *static_cast<void **>(memory) = head;
        head = memory;
        return;
    }
    std::free(memory);
}

void *allocateNoThrow(std::size_t size) noexcept
{
    try {
        return allocateOrThrow(size);
    } catch (...) {
        return nullptr;
    }
}

} // namespace

void *operator new(std::size_t size)
{
    return allocateOrThrow(size);
}

void *operator new[](std::size_t size)
{
    return allocateOrThrow(size);
}

void *operator new(std::size_t size, const std::nothrow_t &) noexcept
{
    return allocateNoThrow(size);
}

void *operator new[](std::size_t size, const std::nothrow_t &) noexcept
{
    return allocateNoThrow(size);
}

void operator delete(void *memory) noexcept
{
    release(memory);
}

void operator delete[](void *memory) noexcept
{
    release(memory);
}

void operator delete(void *memory, std::size_t) noexcept
{
    release(memory);
}

void operator delete[](void *memory, std::size_t) noexcept
{
    release(memory);
}

void operator delete(void *memory, const std::nothrow_t &) noexcept
{
    release(memory);
}

void operator delete[](void *memory, const std::nothrow_t &) noexcept
{
    release(memory);
}
