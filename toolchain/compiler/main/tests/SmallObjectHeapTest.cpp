// mccomp's allocation functions, linked into this program as into mccomp: pieces by size,
// taken back through every form of delete, and across threads.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <new>
#include <set>
#include <thread>
#include <vector>

namespace {

bool aligned16(const void *p)
{
    return reinterpret_cast<std::uintptr_t>(p) % 16 == 0;
}

TEST(SmallObjectHeap, EverySizeIsAlignedWritableAndApart)
{
    std::vector<std::pair<unsigned char *, std::size_t>> pieces;
    std::set<unsigned char *> seen;
    for (std::size_t size : {0, 1, 8, 15, 16, 17, 24, 100, 255, 256, 257, 511, 512, 513, 4096, 100000})
        for (int copy = 0; copy < 3; ++copy) {
            auto *p = static_cast<unsigned char *>(::operator new(size));
            ASSERT_TRUE(aligned16(p)) << size;
            EXPECT_TRUE(seen.insert(p).second) << size;
            std::memset(p, int(size & 0xFF), size);
            pieces.emplace_back(p, size);
        }
    for (const auto &[p, size] : pieces)
        for (std::size_t i = 0; i < size; ++i)
            ASSERT_EQ(p[i], static_cast<unsigned char>(size & 0xFF)) << size << " byte " << i;
    for (const auto &[p, size] : pieces)
        ::operator delete(p, size);
}

// A released piece serves the next request of its size (a multiple of 16 bytes) whichever form
// of delete gave it back, and never a request of another size.
TEST(SmallObjectHeap, ReleasedPieceServesItsSizeOnly)
{
    struct Case {
        const char *name;
        std::size_t size, again;
        bool same;
        void (*release)(void *, std::size_t);
    };
    const Case cases[] = {
        {"sized", 24, 32, true, [](void *p, std::size_t n) { ::operator delete(p, n); }},
        {"unsized", 100, 112, true, [](void *p, std::size_t) { ::operator delete(p); }},
        {"array", 200, 193, true, [](void *p, std::size_t) { ::operator delete[](p); }},
        {"nothrow", 512, 497, true, [](void *p, std::size_t) { ::operator delete(p, std::nothrow); }},
        {"other size", 48, 64, false, [](void *p, std::size_t n) { ::operator delete(p, n); }},
    };
    for (const Case &c : cases) {
        void *p = ::operator new(c.size);
        c.release(p, c.size);
        void *q = ::operator new(c.again);
        EXPECT_EQ(p == q, c.same) << c.name;
        ::operator delete(q, c.again);
    }
}

// Each thread keeps lists of its own: a piece released here, wherever it was taken, comes back
// here.
TEST(SmallObjectHeap, PieceReleasedOnAnotherThreadJoinsThatThreadsLists)
{
    void *fromThread = nullptr;
    std::thread([&] { fromThread = ::operator new(80); }).join();
    ::operator delete(fromThread, 80);
    EXPECT_EQ(::operator new(80), fromThread);
    ::operator delete(fromThread, 80);

    void *mine = ::operator new(144);
    void *there = nullptr;
    std::thread([&] {
        ::operator delete(mine, 144);
        there = ::operator new(144);
        ::operator delete(there, 144);
    }).join();
    EXPECT_EQ(there, mine);
    void *here = ::operator new(144);
    EXPECT_NE(here, mine);
    ::operator delete(here, 144);
}

TEST(SmallObjectHeap, ImpossibleRequestFails)
{
    const std::size_t impossible = ~std::size_t(0) / 2;
    EXPECT_THROW(::operator delete(::operator new(impossible)), std::bad_alloc);
    EXPECT_EQ(::operator new(impossible, std::nothrow), nullptr);
    EXPECT_EQ(::operator new[](impossible, std::nothrow), nullptr);
}

} // namespace
