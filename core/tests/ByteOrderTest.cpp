// Reading and storing integers in both byte orders, and sign extension checked against the
// compiler's own narrowing conversions.
#include "core/ByteOrder.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

TEST(ByteOrder, ReadsEverySizeInBothOrders)
{
    const uint8_t bytes[] = {0xAA, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08};
    EXPECT_EQ(readUIntN(bytes, 1, 3, true), 0x010203u);
    EXPECT_EQ(readUIntN(bytes, 1, 3, false), 0x030201u);
    EXPECT_EQ(readUIntN(bytes, 1, 0, true), 0u);
    EXPECT_EQ(readUIntN(bytes, 0, 1, false), 0xAAu);
    EXPECT_EQ(readUInt16(bytes, 1, true), 0x0102u);
    EXPECT_EQ(readUInt16(bytes, 1, false), 0x0201u);
    EXPECT_EQ(readUInt32(bytes, 1, true), 0x01020304u);
    EXPECT_EQ(readUInt32(bytes, 1, false), 0x04030201u);
    EXPECT_EQ(readUIntN(bytes, 1, 8, true), 0x0102030405060708ULL);
    EXPECT_EQ(readUIntN(bytes, 1, 8, false), 0x0807060504030201ULL);
    EXPECT_EQ(readUIntN(bytes, 1, 5, true), 0x0102030405ULL);
    EXPECT_EQ(readUIntN(bytes, 1, 7, false), 0x07060504030201ULL);
    EXPECT_EQ(readUIntN(bytes, 0, 2, true), 0xAA01u); // high bytes are not sign-extended
}

TEST(ByteOrder, WritesTheLowBytesAndReadsThemBack)
{
    for (int size = 1; size <= 8; ++size) {
        for (bool big : {false, true}) {
            uint8_t buffer[10] = {};
            writeUIntN(buffer, 1, 0x1122334455667788ULL, size, big);
            EXPECT_EQ(buffer[0], 0);
            EXPECT_EQ(buffer[1 + size], 0) << size;
            const uint64_t mask = size == 8 ? ~uint64_t(0) : (uint64_t(1) << (8 * size)) - 1;
            EXPECT_EQ(readUIntN(buffer, 1, size, big), 0x1122334455667788ULL & mask) << size << big;
        }
    }
    uint8_t buffer[4] = {};
    writeUInt16(buffer, 0, 0xBEEF, true);
    EXPECT_EQ(buffer[0], 0xBE);
    writeUInt32(buffer, 0, 0x12345678, false);
    EXPECT_EQ(buffer[0], 0x78);
    EXPECT_EQ(buffer[3], 0x12);
}

TEST(ByteOrder, SignExtendMatchesTheCompilersNarrowing)
{
    EXPECT_EQ(signExtend(7, 0x80), 0xFFFFFFFFFFFFFF80ULL);
    EXPECT_EQ(signExtend(7, 0x7F), 0x7Fu);
    EXPECT_EQ(signExtend(64, 0x80), 0x80u);
    EXPECT_EQ(signExtend(-1, 0x80), 0x80u);
    EXPECT_EQ(signExtend(63, 0x8000000000000000ULL), 0x8000000000000000ULL);
    // Bits above the sign bit are kept when the sign is clear.
    EXPECT_EQ(signExtend(7, 0x17F), 0x17Fu);
    for (uint32_t v : {0u, 1u, 0x7Fu, 0x80u, 0xFFu, 0x7FFFu, 0x8000u, 0xFFFFu, 0x80000000u, 0xFFFFFFFFu}) {
        EXPECT_EQ(signExtend(7, v & 0xFF), static_cast<uint64_t>(int64_t(int8_t(v))));
        EXPECT_EQ(signExtend(15, v & 0xFFFF), static_cast<uint64_t>(int64_t(int16_t(v))));
        EXPECT_EQ(signExtend(31, v), static_cast<uint64_t>(int64_t(int32_t(v))));
    }
}

} // namespace
