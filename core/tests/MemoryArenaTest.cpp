// The arena's bump allocation, its block sizes and the reuse of released blocks through the
// process-wide free list.
#include "core/MemoryArena.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <optional>

namespace {

TEST(MemoryArena, SmallAllocationsShareOneStandardBlockAtEightByteSteps)
{
    MemoryArena arena;
    EXPECT_EQ(arena.blockSize(), 0u);
    auto *a = static_cast<char *>(arena.allocate(1));
    auto *b = static_cast<char *>(arena.allocate(9));
    auto *c = static_cast<char *>(arena.allocate(0));
    EXPECT_EQ(b - a, 8);
    EXPECT_EQ(c - b, 16);
    EXPECT_EQ(arena.blockSize(), 8192u);
    EXPECT_EQ(arena.used(), 24u);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(a) % 8, 0u);
}

TEST(MemoryArena, LargeRequestGetsABlockOfExactlyItsSize)
{
    MemoryArena arena;
    arena.allocate(16);
    void *big = arena.allocate(10000);
    EXPECT_EQ(arena.blockSize(), 10000u);
    EXPECT_EQ(arena.used(), 10000u);
    std::memset(big, 1, 10000);
    // The next small request does not fit the full block and starts another.
    arena.allocate(8);
    EXPECT_EQ(arena.blockSize(), 8192u);
}

TEST(MemoryArena, FullBlockStartsANewOneAndOldAllocationsStayValid)
{
    MemoryArena arena;
    auto *first = static_cast<char *>(arena.allocate(8000));
    std::memset(first, 0x11, 8000);
    auto *second = static_cast<char *>(arena.allocate(400));
    EXPECT_EQ(arena.used(), 400u);
    std::memset(second, 0x22, 400);
    EXPECT_EQ(first[7999], 0x11);
}

TEST(MemoryArena, ReleasedBlockIsReusedByAnyArenaAndReadsFE)
{
    void *released;
    {
        MemoryArena a;
        released = a.allocate(100);
        std::memset(released, 0, 100);
        a.releaseAll();
        EXPECT_EQ(a.blockSize(), 0u);
        EXPECT_EQ(a.used(), 0u);
    }
    MemoryArena b;
    auto *again = static_cast<unsigned char *>(b.allocate(8192));
    EXPECT_EQ(again, released);
    for (int i = 0; i < 8192; ++i)
        ASSERT_EQ(again[i], 0xFE) << i;
}

// The filler is there for an ordinary arena whichever arena released the block before: one
// that fills at release, one that leaves the fill to the next taker, or one that also takes
// blocks as they were left (it clears what it allocates), whatever arena took it in between;
// of the last two only in builds that fill as they take, the others handing the block on as
// it was left.
TEST(MemoryArena, BlockReleasedByAnyArenaReadsFEInTheNextOrdinaryOne)
{
    // A size no other test uses, so the free list's first fit is the block released here.
    constexpr std::size_t size = 24576;
    enum Kind { Ordinary, LateFill, ClearedByUser };
    for (Kind kind : {Ordinary, LateFill, ClearedByUser}) {
        void *released;
        {
            std::optional<MemoryArena> first;
            if (kind == Ordinary)
                first.emplace();
            else if (kind == LateFill)
                first.emplace(MemoryArena::lateFill);
            else
                first.emplace(MemoryArena::clearedByUser);
            released = first->allocate(size);
            std::memset(released, 0x5A, size);
            first->releaseAll();
        }
        // Taken by an arena that clears what it allocates, then released again unwritten.
        {
            MemoryArena clearing(MemoryArena::clearedByUser);
            EXPECT_EQ(clearing.allocate(size), released);
            clearing.releaseAll();
        }
        MemoryArena ordinary;
        auto *again = static_cast<unsigned char *>(ordinary.allocate(size));
        ASSERT_EQ(again, released) << kind;
        const unsigned char expected = kind == Ordinary || MemoryArena::fillsOnTake() ? 0xFE : 0x5A;
        for (std::size_t i = 0; i < size; ++i)
            ASSERT_EQ(again[i], expected) << kind << " byte " << i;
        std::memset(again, 0, size);
        ordinary.releaseAll();
    }
}

TEST(MemoryArena, FreeListIsFirstFitInReleaseOrder)
{
    // Sizes no other test uses, since the free list is shared by the whole process.
    MemoryArena big, small;
    void *smallBlock = small.allocate(16);
    void *bigBlock = big.allocate(1000000);
    big.releaseAll();
    small.releaseAll(); // the small block is now in front of the big one

    MemoryArena c;
    EXPECT_EQ(c.allocate(16), smallBlock);
    EXPECT_EQ(c.allocate(900000), bigBlock); // the front blocks are too short
    EXPECT_EQ(c.blockSize(), 1000000u);
}

TEST(MemoryArena, TrimmedArenaKeepsWhatItUsedAndTakesANewBlockForMore)
{
    MemoryArena arena;
    EXPECT_NO_THROW(arena.trim()); // nothing to trim yet
    auto *kept = static_cast<char *>(arena.allocate(40));
    std::memset(kept, 0x33, 40);
    arena.trim();
    // A block another arena took since cannot shrink; a fresh one keeps only what is used.
    EXPECT_TRUE(arena.blockSize() == 40u || arena.blockSize() >= 8192u) << arena.blockSize();
    auto *more = static_cast<char *>(arena.allocate(8000));
    std::memset(more, 0x44, 8000);
    EXPECT_EQ(kept[39], 0x33);
    arena.releaseAll();
    EXPECT_EQ(arena.used(), 0u);
}

TEST(MemoryArena, CurrentArenaIsSwappedAndCreatedOnDemand)
{
    MemoryArena *before = setCurrentArena(nullptr);
    EXPECT_NE(arenaAllocate(24), nullptr);
    MemoryArena *made = setCurrentArena(nullptr);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->used(), 24u);
    {
        MemoryArena mine;
        setCurrentArena(&mine);
        arenaAllocate(8);
        EXPECT_EQ(mine.used(), 8u);
        EXPECT_EQ(setCurrentArena(made), &mine);
    }
    {
        // An arena destroyed while current is no longer handed out.
        MemoryArena temporary;
        setCurrentArena(&temporary);
    }
    EXPECT_EQ(setCurrentArena(before), nullptr);
    delete made;
}

TEST(MemoryArena, RecycledPieceServesTheNextRequestThatFitsIt)
{
    MemoryArena arena;
    // A container that grew gives its old storage back; a request that fits takes it.
    void *old32 = arena.allocateRecyclable(32);
    void *old64 = arena.allocateRecyclable(64);
    arena.recycle(old32, 32);
    arena.recycle(old64, 64);
    EXPECT_EQ(arena.allocateRecyclable(24), old32); // the class of 32, the least power that holds 24
    EXPECT_EQ(arena.allocateRecyclable(40), old64);
    // A larger piece is kept for a request of its own size, not cut for a small one.
    void *old256 = arena.allocateRecyclable(256);
    arena.recycle(old256, 256);
    EXPECT_NE(arena.allocateRecyclable(16), old256);
    EXPECT_EQ(arena.allocateRecyclable(200), old256);
    const std::uint32_t used = arena.used();
    // With nothing recycled, requests are carved fresh.
    void *fresh = arena.allocateRecyclable(16);
    EXPECT_NE(fresh, old32);
    EXPECT_EQ(arena.used(), used + 16);
    // A 48-byte piece reaches only the 32-byte class: it never serves a 48-byte request.
    void *piece48 = arena.allocateRecyclable(48);
    arena.recycle(piece48, 48);
    EXPECT_NE(arena.allocateRecyclable(48), piece48);
    EXPECT_EQ(arena.allocateRecyclable(32), piece48);
    // Pieces too small to hold the list link are dropped; plain allocation never recycles.
    void *tiny = arena.allocateRecyclable(8);
    arena.recycle(tiny, 8);
    void *big = arena.allocateRecyclable(128);
    arena.recycle(big, 128);
    EXPECT_NE(arena.allocate(128), big);
    EXPECT_EQ(arena.allocateRecyclable(100), big);
}

TEST(MemoryArena, ReleaseForgetsRecycledPieces)
{
    MemoryArena arena;
    void *piece = arena.allocateRecyclable(256);
    arena.recycle(piece, 256);
    arena.releaseAll();
    // The piece's block went to the free list: the next request is carved from a block anew.
    arena.allocateRecyclable(256);
    EXPECT_EQ(arena.used(), 256u);
}

} // namespace
