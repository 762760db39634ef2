// CRC-32 and MD5 against the published vectors and against values computed independently
// (Python's hashlib and a Python CRC-32/BZIP2) over a reproducible pseudo-random buffer.
#include "core/Checksums.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// xorshift32, low byte of each step: the same generator produced the expected values.
std::vector<unsigned char> pseudoRandomBytes(std::size_t count)
{
    quint32 x = 2463534242u;
    std::vector<unsigned char> out(count);
    for (auto &b : out) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        b = static_cast<unsigned char>(x & 0xFF);
    }
    return out;
}

struct TextVector {
    const char *text;
    quint32 crc;
    const char *md5;
};

const TextVector textVectors[] = {
    {"", 0x00000000u, "d41d8cd98f00b204e9800998ecf8427e"},
    {"abc", 0x648CBB73u, "900150983cd24fb0d6963f7d28e17f72"},
    {"123456789", 0xFC891918u, "25f9e794323b453885f5181f1b624d0b"},
    {"message digest", 0xBFC90357u, "f96b697d7cb7938d525a2f31aaf161d0"},
    {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
     0x16087996u, "57edf4a22be3c955ac49da2e2107b67a"},
};

struct BufferVector {
    std::size_t length;
    quint32 crc;
    const char *md5;
};

// Lengths around the 56- and 64-byte padding boundaries of MD5, and one large buffer.
const BufferVector bufferVectors[] = {
    {1, 0x1011A005u, "4a8a08f09d37b73795649038408b5f33"},
    {55, 0xA00CA481u, "e45158f2e284911114aaa91fe718ee8d"},
    {56, 0xC10577FBu, "ab2bd6d8a2e4c80447243b82dc2deade"},
    {63, 0xB5CC11B2u, "228fdca7d43d8426bf4c165d1ac2c7a1"},
    {64, 0xF2002FC0u, "14cdff3db630caff1b3da3425139d3e6"},
    {65, 0x8300D0BEu, "af3a757aabfff88115dfb855616ec816"},
    {1000, 0xDFC12CB6u, "8d1a6a1a2a7c683be9f02e17490430e0"},
    {1048576, 0xE516FFD6u, "5c71aa811cf2f2b563b3160e77f78362"},
};

// Bit-by-bit CRC-32/BZIP2, independent of the table.
quint32 bitwiseCrc32(const unsigned char *data, std::size_t length)
{
    quint32 reg = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < length; ++i) {
        reg ^= quint32(data[i]) << 24;
        for (int bit = 0; bit < 8; ++bit)
            reg = (reg & 0x80000000u) ? (reg << 1) ^ 0x04C11DB7u : reg << 1;
    }
    return ~reg;
}

} // namespace

TEST(Checksums, PublishedVectorsOfTexts)
{
    for (const auto &v : textVectors) {
        SCOPED_TRACE(v.text);
        const std::size_t n = std::strlen(v.text);
        MD5Sum sum(v.text, n);
        EXPECT_STREQ(sum.hexDigest(), v.md5);
        EXPECT_EQ(crc32(v.text, n), v.crc);
    }
}

TEST(Checksums, MatchIndependentReferenceOnPseudoRandomBuffers)
{
    const auto bytes = pseudoRandomBytes(1 << 20);
    for (const auto &v : bufferVectors) {
        SCOPED_TRACE(v.length);
        EXPECT_EQ(crc32(bytes.data(), v.length), v.crc);
        EXPECT_EQ(crc32(bytes.data(), v.length), bitwiseCrc32(bytes.data(), v.length));
        EXPECT_STREQ(MD5Sum(bytes.data(), v.length).hexDigest(), v.md5);
    }
    // Every tail length after the eight-byte steps, from an odd start.
    for (std::size_t length = 0; length <= 40; ++length)
        EXPECT_EQ(crc32(bytes.data() + 3, length), bitwiseCrc32(bytes.data() + 3, length)) << length;
}

TEST(Checksums, Crc32ContinuesOverPieces)
{
    const auto bytes = pseudoRandomBytes(5000);
    const quint32 whole = crc32(bytes.data(), bytes.size());
    for (std::size_t cut : {std::size_t(0), std::size_t(1), std::size_t(2500), bytes.size()}) {
        const quint32 first = crc32(bytes.data(), cut);
        EXPECT_EQ(crc32(bytes.data() + cut, bytes.size() - cut, first), whole) << cut;
    }
}

TEST(Checksums, HexDigestIsStableAndWellFormed)
{
    const std::string text = "The quick brown fox jumps over the lazy dog";
    MD5Sum sum(text.data(), text.size());
    const std::string first = sum.hexDigest();
    const char *again = sum.hexDigest();
    EXPECT_EQ(first, "9e107d9d372bb6826bd81d3542a419d6");
    EXPECT_EQ(first, again);
    EXPECT_EQ(sum.hexDigest(), again) << "the digest text is owned by the object and kept";
    EXPECT_EQ(first.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(first.size(), 32u);
}
