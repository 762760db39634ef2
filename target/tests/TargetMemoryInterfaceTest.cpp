// The memory helpers: byte order, chunking of bulk access through fixed buffers, and the
// answers of the base class where a device supplies nothing.
#include "core/HException.h"
#include "target/testsupport/FakeTargetMemory.h"

#include <gtest/gtest.h>

namespace {

using Calls = std::vector<std::string>;

TEST(TargetMemoryInterface, WordReadsInTargetByteOrder)
{
    FakeTargetMemory memory(false, 2);
    memory.setBytes(0x200, {0x34, 0x12});
    EXPECT_EQ(memory.peekWord(0x200), 0x1234u);
    FakeTargetMemory big(true, 2);
    big.setBytes(0x200, {0x34, 0x12});
    EXPECT_EQ(big.peekWord(0x200), 0x3412u);
}

TEST(TargetMemoryInterface, FillIsWrittenIn256ByteChunks)
{
    FakeTargetMemory memory;
    memory.fill(0x1000, 300, 0xAA);
    EXPECT_EQ(memory.calls, (Calls{"write 1000 256", "write 1100 44"}));
    EXPECT_EQ(memory.byteAt(0x112B), 0xAA);
    EXPECT_EQ(memory.byteAt(0x112C), 0xFF);
    memory.calls.clear();
    memory.fill(0x1000, 0, 0);
    EXPECT_TRUE(memory.calls.empty());
}

TEST(TargetMemoryInterface, FillUint16PlacesEachValueInByteOrder)
{
    for (bool bigEndian : {false, true}) {
        FakeTargetMemory memory(bigEndian);
        memory.fillUint16(0x2000, 200, 0x1234);
        EXPECT_EQ(memory.calls, (Calls{"write 2000 256", "write 2100 144"}));
        EXPECT_EQ(memory.byteAt(0x2000), bigEndian ? 0x12 : 0x34);
        EXPECT_EQ(memory.byteAt(0x218F), bigEndian ? 0x34 : 0x12);
        EXPECT_EQ(memory.byteAt(0x2190), 0xFF);
    }
}

TEST(TargetMemoryInterface, ArraysRoundTripAcrossChunks)
{
    FakeTargetMemory memory;
    std::vector<uint32_t> values(100);
    for (std::size_t i = 0; i < values.size(); ++i)
        values[i] = 0x01020304u * uint32_t(i + 1);
    memory.pokeUint32Array(0x100, 100, values.data());
    EXPECT_EQ(memory.calls, (Calls{"write 100 256", "write 200 144"}));
    std::vector<uint32_t> back(100);
    ASSERT_TRUE(memory.peekUint32Array(0x100, 100, back.data()));
    EXPECT_EQ(back, values);
    EXPECT_EQ(memory.peekUint32(0x100), values[0]);
    EXPECT_EQ(memory.peekUint16(0x100), 0x0304);
}

TEST(TargetMemoryInterface, ArrayReadStopsAtTheFailingChunkKeepingEarlierElements)
{
    FakeTargetMemory memory;
    std::vector<uint32_t> stored(100);
    for (uint32_t i = 0; i < 100; ++i)
        stored[i] = i + 1;
    memory.pokeUint32Array(0, 100, stored.data());
    memory.readsBeforeFailure = 1;
    std::vector<uint32_t> values(100, 0);
    EXPECT_FALSE(memory.peekUint32Array(0, 100, values.data()));
    EXPECT_EQ(values[63], 64u);
    EXPECT_EQ(values[64], 0u);
}

TEST(TargetMemoryInterface, FailedSingleReadsAnswerZero)
{
    FakeTargetMemory memory;
    memory.setBytes(0, {1, 2, 3, 4});
    memory.readsBeforeFailure = 0;
    EXPECT_EQ(memory.peekByte(0), 0);
    EXPECT_EQ(memory.peekUint16(0), 0);
    EXPECT_EQ(memory.peekUint32(0), 0u);
    EXPECT_EQ(memory.peekValue(0, 4), 0u);
}

TEST(TargetMemoryInterface, CompareReadsIn1024ByteChunksAndStopsAtFirstDifference)
{
    FakeTargetMemory memory;
    std::vector<uint8_t> image(2500, 0x5A);
    memory.setBytes(0x4000, image);
    EXPECT_TRUE(memory.compare(0x4000, 2500, image.data()));
    EXPECT_EQ(memory.calls, (Calls{"read 4000 1024", "read 4400 1024", "read 4800 452"}));
    memory.calls.clear();
    image[1030] = 0;
    EXPECT_FALSE(memory.compare(0x4000, 2500, image.data()));
    EXPECT_EQ(memory.calls.size(), 2u);
    memory.calls.clear();
    EXPECT_TRUE(memory.compare(0x4000, 0, nullptr));
    EXPECT_TRUE(memory.calls.empty());
}

TEST(TargetMemoryInterface, PeekStringStopsAtZeroOrMaxLength)
{
    FakeTargetMemory memory;
    std::vector<uint8_t> text(100, 'x');
    text[70] = 0;
    memory.setBytes(0, text);
    EXPECT_EQ(memory.peekString(0, 200).size(), 70);
    EXPECT_EQ(memory.calls, (Calls{"read 0 64", "read 40 64"}));
    EXPECT_EQ(memory.peekString(0, 10), QStringLiteral("xxxxxxxxxx"));
    EXPECT_TRUE(memory.peekString(0, 0).isEmpty());
}

struct MemoryValueCase {
    unsigned size;
    bool bigEndian;
    uint64_t value;
    std::vector<uint8_t> bytes;
};

class TargetMemoryValues : public ::testing::TestWithParam<MemoryValueCase> {};

TEST_P(TargetMemoryValues, PokeAndPeekInByteOrder)
{
    const MemoryValueCase &c = GetParam();
    FakeTargetMemory memory(c.bigEndian);
    memory.pokeValue(0x10, c.size, c.value);
    for (std::size_t i = 0; i < c.bytes.size(); ++i)
        EXPECT_EQ(memory.byteAt(0x10 + uint32_t(i)), c.bytes[i]) << i;
    EXPECT_EQ(memory.byteAt(0x10 + c.size), 0xFF);
    EXPECT_EQ(memory.peekValue(0x10, c.size), c.value);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, TargetMemoryValues,
    ::testing::Values(MemoryValueCase{1, false, 0xAB, {0xAB}}, MemoryValueCase{1, true, 0xAB, {0xAB}},
                      MemoryValueCase{2, false, 0x1234, {0x34, 0x12}}, MemoryValueCase{2, true, 0x1234, {0x12, 0x34}},
                      MemoryValueCase{4, false, 0x12345678, {0x78, 0x56, 0x34, 0x12}},
                      MemoryValueCase{4, true, 0x12345678, {0x12, 0x34, 0x56, 0x78}},
                      MemoryValueCase{8, false, 0x0102030405060708ull, {8, 7, 6, 5, 4, 3, 2, 1}},
                      MemoryValueCase{8, true, 0x0102030405060708ull, {1, 2, 3, 4, 5, 6, 7, 8}}));

TEST(TargetMemoryInterface, ValueSizesOutsideOneToEightAreRefused)
{
    FakeTargetMemory memory;
    EXPECT_THROW(memory.pokeValue(0, 9, 1), HException);
    EXPECT_THROW(memory.peekValue(0, 0), HException);
    EXPECT_TRUE(memory.calls.empty());
}

TEST(TargetMemoryInterface, ContainsNeedsOneDescriptionEntryForTheWholeRange)
{
    FakeTargetMemory memory;
    memory.addMemoryDescription(0x0000, 0x0FFF);
    memory.addMemoryDescription(0x1000, 0x1FFF);
    EXPECT_TRUE(memory.contains(0x0F00, 0x100));
    EXPECT_FALSE(memory.contains(0x0F00, 0x101));
    EXPECT_TRUE(memory.contains(0x1FFF, 1));
    EXPECT_FALSE(memory.contains(0x2000, 1));
    FakeTargetMemory empty;
    EXPECT_FALSE(empty.contains(0, 1));
}

TEST(TargetMemoryInterface, BaseAnswersWithoutADevice)
{
    struct Bare : TargetMemoryInterface {
        Bare() : TargetMemoryInterface(false, 2, true) {}
        void writeBytes(uint32_t, uint32_t, const uint8_t *) override {}
        bool readBytes(uint32_t, uint32_t, uint8_t *) override { return true; }
    } memory;
    memory.eraseRange(0x100, 0x10, nullptr, nullptr);
    uint32_t start = 0, length = 0;
    memory.eraseRange(0x100, 0x10, &start, &length);
    EXPECT_EQ(start, 0x100u);
    EXPECT_EQ(length, 0x10u);
    try {
        memory.blankCheck();
        FAIL();
    } catch (const HException &e) {
        EXPECT_EQ(e.message(), "Blank check not possible on this target interface");
    }
    EXPECT_EQ(memory.maxProgramChunk(), 0xFFFFFFFFu);
    EXPECT_EQ(memory.addressDigits(), 4);
    EXPECT_EQ(memory.wordPairSize(), 4u);
    EXPECT_TRUE(memory.isErasable());
}

} // namespace
