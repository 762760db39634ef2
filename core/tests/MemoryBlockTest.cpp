// Memory blocks over debug values: bounds of the held block, bit fields in both byte orders,
// strings, and the lazy block's traffic through the evaluator's memory operations.
#include "FakeExpressionHost.h"

#include "core/MemoryBlock.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <vector>

namespace {

// An evaluator whose four memory kinds are one byte map each, with a log of every transfer.
class TargetMemoryHost : public FakeExpressionHost {
public:
    struct Transfer {
        char direction;
        int kind;
        uint32_t address;
        int length;
        bool operator==(const Transfer &) const = default;
    };

    void readMemorySpace0(uint32_t a, int n, uint8_t *b) override { read(0, a, n, b); }
    void readMemorySpace1(uint32_t a, int n, uint8_t *b) override { read(1, a, n, b); }
    void readMemorySpace2(uint32_t a, int n, uint8_t *b) override { read(2, a, n, b); }
    void readMemorySpace3(uint32_t a, int n, uint8_t *b) override { read(3, a, n, b); }
    void writeMemorySpace0(uint32_t a, int n, const uint8_t *b) override { write(0, a, n, b); }
    void writeMemorySpace1(uint32_t a, int n, const uint8_t *b) override { write(1, a, n, b); }
    void writeMemorySpace2(uint32_t a, int n, const uint8_t *b) override { write(2, a, n, b); }
    void writeMemorySpace3(uint32_t a, int n, const uint8_t *b) override { write(3, a, n, b); }

    std::map<uint32_t, uint8_t> bytes[4];
    std::vector<Transfer> transfers;

private:
    void read(int kind, uint32_t address, int length, uint8_t *buffer)
    {
        transfers.push_back({'r', kind, address, length});
        for (int i = 0; i < length; ++i)
            buffer[i] = bytes[kind][address + uint32_t(i)];
    }
    void write(int kind, uint32_t address, int length, const uint8_t *buffer)
    {
        transfers.push_back({'w', kind, address, length});
        for (int i = 0; i < length; ++i)
            bytes[kind][address + uint32_t(i)] = buffer[i];
    }
};

MemoryBlock blockOf(std::vector<uint8_t> bytes, bool bigEndian)
{
    MemoryBlock block(uint32_t(bytes.size()), 0, bigEndian);
    std::memcpy(block.data(), bytes.data(), bytes.size());
    return block;
}

TEST(MemoryBlock, ReadsStopAtTheEndOfTheBlock)
{
    MemoryBlock block = blockOf({0x01, 0x02, 0x03, 0x04}, false);
    EXPECT_EQ(block.readValue(4), 0x04030201u);
    EXPECT_EQ(block.position(), 4);
    EXPECT_EQ(block.readValue(4), 0u);
    EXPECT_EQ(block.position(), 4);

    block.rewind();
    EXPECT_EQ(block.readValue(2), 0x0201u);
    EXPECT_EQ(block.readValue(3), 0u) << "three bytes reach past the end";
    EXPECT_EQ(block.position(), 2);

    for (int position : {-1, -100000, 5}) {
        block.setPosition(position);
        EXPECT_EQ(block.readValue(1), 0u) << position;
        block.writeValue(0xFF, 1);
        uint8_t byte = 0x55;
        block.readBytes(1, &byte);
        EXPECT_EQ(byte, 0x55);
        EXPECT_EQ(block.position(), position);
    }
    block.rewind();
    EXPECT_EQ(block.readValue(0), 0u);
    EXPECT_EQ(block.readValue(9), 0u);
    EXPECT_EQ(block.position(), 0);
    EXPECT_EQ(std::vector<uint8_t>(block.data(), block.data() + 4), (std::vector<uint8_t>{1, 2, 3, 4}));
}

TEST(MemoryBlock, ValuesInBothByteOrders)
{
    MemoryBlock big(8, 0, true), little(8, 0, false);
    big.writeValue(0x1122334455667788u, 8);
    little.writeValue(0x1122334455667788u, 8);
    EXPECT_EQ(big.data()[0], 0x11);
    EXPECT_EQ(little.data()[0], 0x88);
    big.setPosition(2);
    little.setPosition(2);
    EXPECT_EQ(big.readValue(3), 0x334455u);
    EXPECT_EQ(little.readValue(3), 0x445566u);

    uint8_t bytes[3] = {};
    big.setPosition(5);
    big.readBytes(3, bytes);
    EXPECT_EQ(bytes[2], 0x88);
    EXPECT_EQ(big.position(), 8);
    big.rewind();
    big.skip(6);
    const uint8_t two[2] = {0xAB, 0xCD};
    big.writeBytes(2, two);
    EXPECT_EQ(big.position(), 8);
    big.setPosition(6);
    EXPECT_EQ(big.readValue(2), 0xABCDu);
}

TEST(MemoryBlock, BitFields)
{
    MemoryBlock block = blockOf({0xA5, 0x3C}, true);
    EXPECT_EQ(block.readBitField(0, 2, 0, 4), 0xAu);
    EXPECT_EQ(block.readBitField(0, 2, 12, 4), 0xCu);
    EXPECT_EQ(block.readBitField(0, 2, 4, 8), 0x53u);
    EXPECT_EQ(block.readBitField(1, 1, 0, 8), 0x3Cu);
    EXPECT_EQ(block.readBitField(1, 2, 0, 4), 0u) << "the value reaches past the block";
    EXPECT_EQ(block.readBitField(0, 2, 14, 4), 0u) << "the field does not fit in the value";

    block.writeBitField(0xFFFF, 0, 2, 4, 4); // more bits set than the field holds
    EXPECT_EQ(block.data()[0], 0xAF);
    EXPECT_EQ(block.data()[1], 0x3C);
    EXPECT_EQ(block.position(), 0);

    MemoryBlock wide(8, 0, false);
    wide.writeBitField(~uint64_t(0), 0, 8, 0, 64);
    EXPECT_EQ(wide.readValue(8), ~uint64_t(0));
    wide.rewind();
    wide.writeBitField(0, 0, 8, 0, 40);
    EXPECT_EQ(wide.readBitField(0, 8, 0, 64), 0x0000000000FFFFFFu);
    EXPECT_EQ(wide.readBitField(0, 8, 24, 40), 0xFFFFFFu);
}

TEST(MemoryBlock, BitFieldArithmetic)
{
    const uint8_t data[4] = {0x12, 0x34, 0x56, 0x78};
    EXPECT_EQ(extractBitField(data, 0, 4, 0, 4, true, true), 0x8u);
    EXPECT_EQ(extractBitField(data, 0, 4, 0, 4, false, true), 0x2u);
    EXPECT_EQ(extractBitField(data, 0, 4, 28, 4, false, true), 0x7u);
    EXPECT_EQ(extractBitField(data, 0, 4, 32, 4, false, true), 0u);
    EXPECT_EQ(extractBitField(data, 2, 2, 0, 16, true, false), 0x5678u);
    uint8_t copy[4];
    std::memcpy(copy, data, 4);
    insertBitField(copy, 1, 0x9, 2, 4, 4, true, false);
    EXPECT_EQ(copy[1], 0x39);
    insertBitField(copy, 0, 1, 4, 0, 0, true, false);
    insertBitField(copy, 0, 1, 9, 0, 1, true, false);
    EXPECT_EQ(copy[0], 0x12);
}

TEST(MemoryBlock, Strings)
{
    MemoryBlock abc = blockOf({'a', 'b', 'c'}, false);
    char text[8];
    std::memset(text, 'x', sizeof text);
    abc.readString(3, text);
    EXPECT_STREQ(text, "ab");
    EXPECT_EQ(abc.position(), 0);

    MemoryBlock terminated = blockOf({'a', 'b', 'c', 0}, false);
    terminated.readString(4, text);
    EXPECT_STREQ(text, "abc");

    std::memset(text, 'x', sizeof text);
    abc.readString(5, text);
    EXPECT_EQ(std::memcmp(text, "\0\0\0\0\0", 5), 0) << "past the block: zeros only";
    EXPECT_EQ(text[5], 'x');
    abc.readString(0, text);
    EXPECT_EQ(text[0], 0);
}

TEST(LazyMemoryBlock, ReadsAndWritesThroughTheMemoryKind)
{
    TargetMemoryHost host;
    host.bytes[2][0x1000] = 0x34;
    host.bytes[2][0x1001] = 0x12;
    host.bytes[2][0x1002] = 'h';
    host.bytes[2][0x1003] = 'i';
    LazyMemoryBlock block(host, 2, 0x1000, false);
    EXPECT_EQ(block.readValue(2), 0x1234u);
    EXPECT_EQ(block.position(), 2);
    char text[4];
    block.readString(3, text);
    EXPECT_STREQ(text, "hi");
    EXPECT_EQ(block.position(), 2);
    block.writeValue(0xBEEF, 2);
    EXPECT_EQ(block.position(), 4);
    EXPECT_EQ(host.bytes[2][0x1002], 0xEF);
    EXPECT_EQ(host.bytes[2][0x1003], 0xBE);
    using T = TargetMemoryHost::Transfer;
    EXPECT_EQ(host.transfers, (std::vector<T>{{'r', 2, 0x1000, 2}, {'r', 2, 0x1002, 3}, {'w', 2, 0x1002, 2}}));
    for (int kind = 0; kind < 4; ++kind)
        EXPECT_EQ(host.bytes[kind].empty(), kind != 2) << kind;
}

TEST(LazyMemoryBlock, BitFieldsAtAnOffsetFetchWhereTheValueLies)
{
    TargetMemoryHost host;
    host.bytes[1][0x210] = 0xA5;
    host.bytes[1][0x211] = 0x3C;
    LazyMemoryBlock block(host, 1, 0x200, true);
    block.setPosition(6);
    EXPECT_EQ(block.readBitField(10, 2, 12, 4), 0xCu);
    block.writeBitField(0x7, 10, 2, 0, 4);
    EXPECT_EQ(host.bytes[1][0x210], 0x75);
    EXPECT_EQ(host.bytes[1][0x211], 0x3C);
    EXPECT_EQ(block.position(), 6);
    using T = TargetMemoryHost::Transfer;
    EXPECT_EQ(host.transfers, (std::vector<T>{{'r', 1, 0x210, 2}, {'r', 1, 0x210, 2}, {'w', 1, 0x210, 2}}));
}

TEST(LazyMemoryBlock, UnknownKindMovesButTransfersNothing)
{
    TargetMemoryHost host;
    LazyMemoryBlock block(host, 7, 0x100, false);
    uint8_t bytes[4] = {1, 2, 3, 4};
    EXPECT_EQ(block.readValue(4), 0u);
    block.writeBytes(4, bytes);
    block.readBytes(2, bytes);
    EXPECT_EQ(block.position(), 10);
    EXPECT_EQ(bytes[0], 1);
    EXPECT_TRUE(host.transfers.empty());
    block.rewind();
    EXPECT_EQ(block.skip(3), 3);
    EXPECT_EQ(block.position(), 3);
}

TEST(LazyMemoryBlock, IsTheEvaluatorsDataContext)
{
    TargetMemoryHost host;
    const double value = 1.5;
    uint64_t bits;
    std::memcpy(&bits, &value, 8);
    for (int i = 0; i < 8; ++i)
        host.bytes[0][0x40 + uint32_t(i)] = uint8_t(bits >> (8 * i));
    LazyMemoryBlock block(host, 0, 0x40, false);
    host.pushDataContext(&block);
    EXPECT_EQ(host.readFloat(8), 1.5);
    EXPECT_EQ(block.position(), 8);
    host.popDataContext();
}

} // namespace
