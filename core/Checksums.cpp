// The CRC-32 of the suite and the MD5 digest, which is OpenSSL's. The CRC is ours because
// zlib only offers the bit-reflected variant, which gives other values; where the processor
// multiplies without carries, whole 64-byte blocks are folded four lanes at a time and only
// the remainder goes through the tables.
#include "core/Checksums.h"

#include <openssl/evp.h>

#include <QByteArray>
#include <QCryptographicHash>

#include <algorithm>
#include <array>
#include <cstring>
#include <dlfcn.h>
#include <new>

#if defined(__x86_64__)
#include <cpuid.h>
#include <immintrin.h>
#define TARVEX_CRC_FOLDING 1
#endif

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

// The register after `length` more bytes, eight at a time through the tables.
quint32 crcBytes(quint32 reg, const unsigned char *p, std::size_t length)
{
    const auto &t = crcTables;
    for (; length >= 8; length -= 8, p += 8) {
        const quint32 high = reg ^ bigEndianWord(p);
        const quint32 low = bigEndianWord(p + 4);
        reg = t[7][high >> 24] ^ t[6][(high >> 16) & 0xFF] ^ t[5][(high >> 8) & 0xFF]
            ^ t[4][high & 0xFF] ^ t[3][low >> 24] ^ t[2][(low >> 16) & 0xFF]
            ^ t[1][(low >> 8) & 0xFF] ^ t[0][low & 0xFF];
    }
    for (; length > 0; --length, ++p)
        reg = (reg << 8) ^ t[0][(reg >> 24) ^ *p];
    return reg;
}

#ifdef TARVEX_CRC_FOLDING

// x^n mod P, the 32 bits below the polynomial's own x^32.
constexpr quint64 crcPowerOfX(int n)
{
    quint64 r = 1;
    for (int i = 0; i < n; ++i) {
        r <<= 1;
        if (r & 0x100000000u)
            r ^= 0x100000000u | crcPolynomial;
    }
    return r;
}

#define TARVEX_CRC_TARGET __attribute__((target("pclmul,ssse3")))

TARVEX_CRC_TARGET inline __m128i crcLoadBlock(const unsigned char *at)
{
    const __m128i reverse = _mm_set_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    return _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i *>(at)), reverse);
}

// A 128-bit block A of the message, followed by N bits more, is worth A * x^N: with A split
// into 64-bit halves H and L, that is H * (x^(N+64) mod P) + L * (x^N mod P), which fits in
// 128 bits again. Blocks are read byte-reversed, so the message's first bit is the top one.
TARVEX_CRC_TARGET inline __m128i crcFold(__m128i a, __m128i k, __m128i next)
{
    return _mm_xor_si128(_mm_xor_si128(_mm_clmulepi64_si128(a, k, 0x00), _mm_clmulepi64_si128(a, k, 0x11)), next);
}

TARVEX_CRC_TARGET quint32 crcFolded(quint32 reg, const unsigned char *p, std::size_t blocks)
{
    const __m128i by512 = _mm_set_epi64x(crcPowerOfX(576), crcPowerOfX(512));
    const __m128i by128 = _mm_set_epi64x(crcPowerOfX(192), crcPowerOfX(128));
    // The register so far stands in the first 32 bits of the message.
    __m128i a0 = _mm_xor_si128(crcLoadBlock(p), _mm_set_epi32(int(reg), 0, 0, 0));
    __m128i a1 = crcLoadBlock(p + 16), a2 = crcLoadBlock(p + 32), a3 = crcLoadBlock(p + 48);
    for (p += 64; --blocks > 0; p += 64) {
        a0 = crcFold(a0, by512, crcLoadBlock(p));
        a1 = crcFold(a1, by512, crcLoadBlock(p + 16));
        a2 = crcFold(a2, by512, crcLoadBlock(p + 32));
        a3 = crcFold(a3, by512, crcLoadBlock(p + 48));
    }
    const __m128i a = crcFold(crcFold(crcFold(a0, by128, a1), by128, a2), by128, a3);
    // What is left is the CRC of those 128 bits from a zero register.
    alignas(16) unsigned char bytes[16];
    const __m128i reverse = _mm_set_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    _mm_store_si128(reinterpret_cast<__m128i *>(bytes), _mm_shuffle_epi8(a, reverse));
    return crcBytes(0, bytes, sizeof bytes);
}

// Asked of the processor when the first long block is checksummed, not at every start: the
// compiler's own detection runs in each program's start-up, and most runs never checksum.
bool canFold()
{
    static const bool supported = [] {
        unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
        return __get_cpuid(1, &eax, &ebx, &ecx, &edx) && (ecx & bit_PCLMUL) && (ecx & bit_SSSE3);
    }();
    return supported;
}

#endif

} // namespace

quint32 crc32(const void *data, std::size_t length, quint32 previous)
{
    auto p = static_cast<const unsigned char *>(data);
    quint32 reg = ~previous;
#ifdef TARVEX_CRC_FOLDING
    if (length >= 128 && canFold()) {
        const std::size_t blocks = length / 64;
        reg = crcFolded(reg, p, blocks);
        p += blocks * 64;
        length -= blocks * 64;
    }
#endif
    return ~crcBytes(reg, p, length);
}

namespace {

// OpenSSL is loaded when the first digest is asked for: most runs of most programs never ask,
// and loading and relocating the library at every start costs more than a small build's
// bookkeeping. Where it cannot be loaded, Qt's MD5 gives the same digest.
struct OpenSslDigest {
    OpenSslDigest()
    {
        if (void *library = dlopen("libcrypto.so.3", RTLD_NOW | RTLD_LOCAL)) {
            digest = reinterpret_cast<decltype(&EVP_Digest)>(dlsym(library, "EVP_Digest"));
            md5 = reinterpret_cast<decltype(&EVP_md5)>(dlsym(library, "EVP_md5"));
            if (!digest || !md5)
                digest = nullptr;
        }
    }
    decltype(&EVP_Digest) digest = nullptr;
    decltype(&EVP_md5) md5 = nullptr;
};

const OpenSslDigest &openSslDigest()
{
    static const OpenSslDigest loaded;
    return loaded;
}

}  // namespace

MD5Sum::MD5Sum(const void *data, std::size_t length)
{
    unsigned char digest[16];
    if (const OpenSslDigest &openssl = openSslDigest(); openssl.digest) {
        unsigned int size = 0;
        // Fails only when the library cannot allocate its context.
        if (!openssl.digest(data, length, digest, &size, openssl.md5(), nullptr) || size != sizeof digest)
            throw std::bad_alloc();
    } else {
        QCryptographicHash hash(QCryptographicHash::Md5);
        hash.addData(QByteArrayView(static_cast<const char *>(data), qsizetype(length)));
        std::memcpy(digest, hash.resultView().constData(), sizeof digest);
    }
    static const char hex[] = "0123456789abcdef";
    for (int i = 0; i < 16; ++i) {
        m_digest[2 * i] = hex[digest[i] >> 4];
        m_digest[2 * i + 1] = hex[digest[i] & 15];
    }
    m_digest[32] = 0;
}

MD5Sum::~MD5Sum() = default;

const char *MD5Sum::hexDigest() const
{
    return m_digest;
}
