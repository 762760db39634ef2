// Throughput of the CRC-32 and MD5 digests, which check whole installations at start-up and
// every package during installation, beside the libraries on the machine: zlib's crc32 (the
// bit-reflected variant, other values, the same work), OpenSSL's MD5 and Qt's. Each pair is
// alternated in one run; start it under `taskset -c N` to keep both on one processor.
//
// Recorded on the shared 15-processor build machine, taskset -c 13, best of 8 on 64 MiB:
//   crc32  ours 2625 MB/s (the table loop before: 1098, 0.62x)        zlib crc32 1653 MB/s   1.59x
//   md5    ours  435 MB/s (OpenSSL's own)                              OpenSSL     445 MB/s   0.98x
//   md5    ours  450 MB/s                                              Qt          406 MB/s   1.11x
#include "core/Checksums.h"

#include <QByteArrayView>
#include <QCryptographicHash>

#include <openssl/evp.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

template <class F>
double megabytesPerSecond(std::size_t bytesPerRun, F &&run)
{
    const auto start = std::chrono::steady_clock::now();
    run();
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    return double(bytesPerRun) / elapsed.count() / 1e6;
}

struct Pair {
    double ours = 0;
    double peer = 0;
};

// Best of `rounds` for each, the two measured turn about.
template <class A, class B>
Pair alternate(std::size_t size, int rounds, A &&ours, B &&peer)
{
    Pair best;
    for (int r = 0; r < rounds; ++r) {
        best.ours = std::max(best.ours, megabytesPerSecond(size, ours));
        best.peer = std::max(best.peer, megabytesPerSecond(size, peer));
    }
    return best;
}

void print(const char *what, const char *peer, const Pair &p)
{
    std::printf("%-6s ours %6.0f MB/s   %-14s %6.0f MB/s   ratio %.2f\n", what, p.ours, peer, p.peer, p.ours / p.peer);
}

} // namespace

int main()
{
    constexpr std::size_t size = 64u << 20;
    constexpr int rounds = 8;
    std::vector<unsigned char> data(size);
    quint32 x = 12345;
    for (auto &b : data) {
        x = x * 1103515245u + 12345u;
        b = static_cast<unsigned char>(x >> 16);
    }

    volatile quint32 sink = 0;
    const Pair crc = alternate(
        size, rounds, [&] { sink = sink ^ crc32(data.data(), size); },
        [&] { sink = sink ^ quint32(::crc32(0L, data.data(), uInt(size))); });
    print("crc32", "zlib crc32", crc);

    const Pair openssl = alternate(
        size, rounds,
        [&] {
            MD5Sum sum(data.data(), size);
            sink = sink ^ quint32(sum.hexDigest()[0]);
        },
        [&] {
            unsigned char digest[16];
            unsigned int length = 0;
            EVP_Digest(data.data(), size, digest, &length, EVP_md5(), nullptr);
            sink = sink ^ digest[0];
        });
    print("md5", "OpenSSL MD5", openssl);

    const Pair qt = alternate(
        size, rounds,
        [&] {
            MD5Sum sum(data.data(), size);
            sink = sink ^ quint32(sum.hexDigest()[0]);
        },
        [&] {
            const QByteArray digest = QCryptographicHash::hash(
                QByteArrayView(reinterpret_cast<const char *>(data.data()), qsizetype(size)), QCryptographicHash::Md5);
            sink = sink ^ quint32(digest[0]);
        });
    print("md5", "Qt MD5", qt);
    return 0;
}
