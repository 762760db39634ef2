// Figures for the name table and the arena as a large link uses them: interning a million
// distinct names, looking existing names up again, and many small arena allocations.
#include "core/MemoryArena.h"
#include "core/NameTable.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <sys/mman.h>
#include <vector>

namespace {

double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Names as an object file holds them: one contiguous string pool with (offset, length) pairs.
struct NamePool {
    std::string bytes;
    std::vector<std::pair<std::size_t, int>> spans;
};

NamePool makeNames(int count, unsigned seed)
{
    std::vector<int> order(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        order[static_cast<std::size_t>(i)] = i;
    std::shuffle(order.begin(), order.end(), std::mt19937(seed));
    NamePool pool;
    for (int i : order) {
        const std::string name = "_module" + std::to_string(i % 977) + "_symbol_" + std::to_string(i);
        pool.spans.emplace_back(pool.bytes.size(), static_cast<int>(name.size()));
        pool.bytes += name;
    }
    return pool;
}

// How fast this machine hands out fresh memory: every cold figure below includes that cost.
double freshMemoryMegabytesPerSecond()
{
    const std::size_t bytes = std::size_t(64) << 20;
    const auto start = std::chrono::steady_clock::now();
    void *memory = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED)
        return 0;
    for (std::size_t i = 0; i < bytes; i += 4096)
        static_cast<volatile char *>(memory)[i] = 1;
    const double seconds = secondsSince(start);
    munmap(memory, bytes);
    return 64 / seconds;
}

// A lookup of a name that is not in cache costs two dependent loads (bucket, entry): this
// machine's dependent random load time bounds the lookup rate.
double dependentLoadNanoseconds()
{
    std::vector<std::uint32_t> next(std::size_t(16) << 20);
    for (std::uint32_t i = 0; i < next.size(); ++i)
        next[i] = i;
    std::shuffle(next.begin(), next.end(), std::mt19937(3));
    std::uint32_t at = 0;
    constexpr int kLoads = 2000000;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kLoads; ++i)
        at = next[at];
    const double seconds = secondsSince(start);
    return at == 0xFFFFFFFF ? 0 : seconds / kLoads * 1e9;
}

} // namespace

int main()
{
    constexpr int kNames = 1000000;
    std::printf("fresh memory from the system: %.0f MB/s (first touch, kernel page clearing)\n",
                freshMemoryMegabytesPerSecond());
    std::printf("dependent random load: %.0f ns\n", dependentLoadNanoseconds());

    const NamePool inserted = makeNames(kNames, 1);
    auto start = std::chrono::steady_clock::now();
    for (const auto &[offset, length] : inserted.spans)
        internNameN(inserted.bytes.data() + offset, length, 2);
    const double internSeconds = secondsSince(start);

    // The same names again, read in another order, so every lookup lands somewhere else.
    const NamePool looked = makeNames(kNames, 2);
    int misses = 0;
    double lookupSeconds = 0;
    constexpr int kRounds = 5;
    for (int round = 0; round < kRounds; ++round) {
        start = std::chrono::steady_clock::now();
        for (const auto &[offset, length] : looked.spans) {
            const InternedName *name = internNameN(looked.bytes.data() + offset, length, 2);
            if (name->length != length)
                ++misses;
        }
        lookupSeconds += secondsSince(start);
    }

    // Cold: every block is new memory. Warm: the blocks come back from the free list, as
    // they do when modules are read and released in turn.
    constexpr int kAllocations = 10000000;
    double coldSeconds = 0, warmSeconds = 0;
    std::uintptr_t sink = 0;
    for (int round = 0; round < 4; ++round) {
        MemoryArena arena;
        start = std::chrono::steady_clock::now();
        for (int i = 0; i < kAllocations; ++i)
            sink ^= reinterpret_cast<std::uintptr_t>(arena.allocate(static_cast<std::size_t>(8 + (i & 31))));
        (round == 0 ? coldSeconds : warmSeconds) += secondsSince(start);
        arena.releaseAll();
    }
    warmSeconds /= 3;

    std::printf("intern %d distinct names: %.3f s (target <= 0.5 s)\n", kNames, internSeconds);
    std::printf("lookups of existing names: %.1f M/s (target >= 5 M/s)%s\n",
                kRounds * double(kNames) / lookupSeconds / 1e6, misses ? "  WRONG ENTRY" : "");
    std::printf("arena small allocations: %.1f M/s warm, %.1f M/s cold (target >= 10 M/s) [%zx]\n",
                kAllocations / warmSeconds / 1e6, kAllocations / coldSeconds / 1e6,
                static_cast<std::size_t>(sink & 0xF));
    return misses == 0 ? 0 : 1;
}
