// The table-driven CRC-32 of the suite and the MD5 digest, which is Qt's; the CRC is ours
// because zlib only offers the bit-reflected variant, which gives other values.
#include "core/Checksums.h"

#include <QByteArrayView>
#include <QCryptographicHash>

#include <algorithm>
#include <array>

namespace {

constexpr quint32 crcPolynomial = 0x04C11DB7;

// Table k, entry i is the CRC register after byte i in the top eight bits of a zero
// register is followed by k zero bytes. Table 0 is the classic one-byte table; the others
// let the loop fold eight bytes per step, which keeps checksumming at disk speed.
using CrcTables = std::array<std::array<quint32, 256>, 8>;

constexpr CrcTables makeCrcTables()
{
    CrcTables t{};
    for (quint32 i = 0; i < 256; ++i) {
        quint32 reg = i << 24;
        for (int bit = 0; bit < 8; ++bit)
            reg = (reg & 0x80000000u) ? (reg << 1) ^ crcPolynomial : reg << 1;
        t[0][i] = reg;
    }
    for (std::size_t k = 1; k < t.size(); ++k)
        for (quint32 i = 0; i < 256; ++i)
            t[k][i] = (t[k - 1][i] << 8) ^ t[0][t[k - 1][i] >> 24];
    return t;
}

constexpr CrcTables crcTables = makeCrcTables();

inline quint32 bigEndianWord(const unsigned char *p)
{
    return quint32(p[0]) << 24 | quint32(p[1]) << 16 | quint32(p[2]) << 8 | quint32(p[3]);
}

} // namespace

quint32 crc32(const void *data, std::size_t length, quint32 previous)
{
    const auto &t = crcTables;
    auto p = static_cast<const unsigned char *>(data);
    quint32 reg = ~previous;
    for (; length >= 8; length -= 8, p += 8) {
        const quint32 high = reg ^ bigEndianWord(p);
        const quint32 low = bigEndianWord(p + 4);
        reg = t[7][high >> 24] ^ t[6][(high >> 16) & 0xFF] ^ t[5][(high >> 8) & 0xFF]
            ^ t[4][high & 0xFF] ^ t[3][low >> 24] ^ t[2][(low >> 16) & 0xFF]
            ^ t[1][(low >> 8) & 0xFF] ^ t[0][low & 0xFF];
    }
    for (; length > 0; --length, ++p)
        reg = (reg << 8) ^ t[0][(reg >> 24) ^ *p];
    return ~reg;
}

MD5Sum::MD5Sum(const void *data, std::size_t length)
    : m_hash(std::make_unique<QCryptographicHash>(QCryptographicHash::Md5))
{
    m_hash->addData(QByteArrayView(static_cast<const char *>(data), qsizetype(length)));
}

MD5Sum::~MD5Sum() = default;

const char *MD5Sum::hexDigest() const
{
    if (!m_finished) {
        const QByteArray hex = m_hash->result().toHex();
        std::copy(hex.cbegin(), hex.cend(), m_digest);
        m_digest[32] = 0;
        m_finished = true;
    }
    return m_digest;
}
