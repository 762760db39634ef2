// DES against the published vectors and vectors made with `openssl enc -des-ecb` for random
// keys, in both directions.
#include "core/DesBlock.h"

#include <QByteArray>

#include <gtest/gtest.h>

namespace {

struct DesVector {
    const char *key;
    const char *plain;
    const char *cipher;
};

const DesVector desVectors[] = {
    {"0123456789ABCDEF", "0123456789ABCDE7", "C95744256A5ED31D"},
    {"133457799BBCDFF1", "0123456789ABCDEF", "85E813540F0AB405"},
    {"0123456789ABCDEF", "4E6F772069732074", "3FA40E8A984D4815"},
    {"d7866ac9ae42f150", "80c3293bf9366457", "a2a622c75b3199d7"},
    {"b5b86d4e9161f92a", "d37c3c62ea91eb2f", "70f53fd0d162e12c"},
    {"e97a257fdb54c034", "4c7e0f487a862ccf", "9fcb92429b26d2a7"},
    {"d44bd59419916ef2", "f72601cb86dcbf98", "dbfbbc86226819ec"},
    {"f2380ff7e8762ffe", "67a0d16331597621", "fe87fc5b34816f65"},
    {"7e21958cbc290b3c", "ea8b4ef62f911b65", "0f2f43d0678ac80a"},
};

QByteArray run(int mode, const QByteArray &key, const QByteArray &in)
{
    QByteArray out(8, '\0');
    desBlock(mode, reinterpret_cast<const unsigned char *>(key.constData()),
             reinterpret_cast<const unsigned char *>(in.constData()),
             reinterpret_cast<unsigned char *>(out.data()));
    return out;
}

class DesVectors : public ::testing::TestWithParam<DesVector> {};

TEST_P(DesVectors, EnciphersAndDeciphers)
{
    const auto key = QByteArray::fromHex(GetParam().key);
    const auto plain = QByteArray::fromHex(GetParam().plain);
    const auto cipher = QByteArray::fromHex(GetParam().cipher);
    EXPECT_EQ(run(DesEncipher, key, plain).toHex(), cipher.toHex());
    EXPECT_EQ(run(DesDecipher, key, cipher).toHex(), plain.toHex());
}

INSTANTIATE_TEST_SUITE_P(Published, DesVectors, ::testing::ValuesIn(desVectors));

TEST(DesBlock, ParityBitsOfTheKeyAreIgnoredAndOutputMayAliasInput)
{
    const auto key = QByteArray::fromHex("0123456789ABCDEF");
    QByteArray flipped = key;
    for (auto &b : flipped)
        b = char(b ^ 1);
    const auto plain = QByteArray::fromHex("0123456789ABCDE7");
    EXPECT_EQ(run(DesEncipher, flipped, plain).toHex(), "c95744256a5ed31d");

    QByteArray inPlace = plain;
    auto *bytes = reinterpret_cast<unsigned char *>(inPlace.data());
    desBlock(DesEncipher, reinterpret_cast<const unsigned char *>(key.constData()), bytes, bytes);
    EXPECT_EQ(inPlace.toHex(), "c95744256a5ed31d");
}

} // namespace
