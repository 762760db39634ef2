#include "toolchain/compiler/FrontEndState.h"

#include "core/MemoryArena.h"

#include <gtest/gtest.h>

#include <cstddef>

namespace {

// Sizes no other test uses, each past a standard block, so the free list's first fit for
// one is the block a run gave back.
constexpr std::size_t firstSize = 40968;
constexpr std::size_t secondSize = 41984;
constexpr std::size_t runSize = 70000;  // past what one run holds

// The memory an ordinary arena takes next for that size, and whether it is what was given
// (filled with 0xFE, in the builds that fill a block as they take it).
bool takenAgain(void *given, std::size_t size)
{
    MemoryArena ordinary;
    auto *again = static_cast<unsigned char *>(ordinary.allocate(size));
    if (again != given)
        return false;
    for (std::size_t i = 0; MemoryArena::fillsOnTake() && i < size; ++i)
        EXPECT_EQ(again[i], 0xFE) << "byte " << i;
    return true;
}

TEST(BodyTrees, ARunGoesOnlyOnceEveryBodyInItIsDone)
{
    BodyTrees trees;
    const int first = trees.beginBody();
    void *firstTrees = treeAllocate(firstSize);
    trees.endBody();
    const int second = trees.beginBody();
    void *secondTrees = treeAllocate(secondSize);
    trees.endBody();
    ASSERT_EQ(first, second) << "two small bodies share a run";

    trees.bodyDone(first);
    EXPECT_FALSE(takenAgain(firstTrees, firstSize)) << "the second body still reads its run";
    trees.bodyDone(second);
    EXPECT_TRUE(takenAgain(firstTrees, firstSize));
    EXPECT_TRUE(takenAgain(secondTrees, secondSize));
}

TEST(BodyTrees, AFullRunStartsAnotherAndEachGoesOnItsOwn)
{
    BodyTrees trees;
    const int large = trees.beginBody();
    treeAllocate(runSize);
    trees.endBody();
    const int next = trees.beginBody();
    void *nextTrees = treeAllocate(firstSize);
    trees.endBody();
    ASSERT_NE(large, next);
    // A body that never says it is done keeps its run: only the unit's end releases it.
    const int kept = trees.beginBody();
    trees.endBody();
    EXPECT_EQ(kept, next);
    trees.bodyDone(large);
    trees.bodyDone(next);
    EXPECT_FALSE(takenAgain(nextTrees, firstSize));
}

TEST(BodyTrees, TheTreeArenaInForceBeforeABodyIsInForceAfterIt)
{
    FunctionTrees function;
    void *before = treeAllocate(16);
    BodyTrees trees;
    const int run = trees.beginBody();
    void *inside = treeAllocate(16);
    trees.endBody();
    void *after = treeAllocate(16);
    EXPECT_EQ(static_cast<char *>(after), static_cast<char *>(before) + 16);
    EXPECT_NE(inside, static_cast<char *>(before) + 16);
    trees.bodyDone(run);
}

} // namespace
