// Throughput of the CRC-32 and MD5 digests, which check whole installations at start-up and
// every package during installation; run by hand, reports MB/s for each.
#include "core/Checksums.h"

#include <chrono>
#include <cstdio>
#include <vector>

namespace {

template <class F>
double megabytesPerSecond(std::size_t bytesPerRun, int runs, F &&run)
{
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < runs; ++i)
        run();
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    return double(bytesPerRun) * runs / elapsed.count() / 1e6;
}

} // namespace

int main()
{
    constexpr std::size_t size = 64u << 20;
    constexpr int runs = 8;
    std::vector<unsigned char> data(size);
    quint32 x = 12345;
    for (auto &b : data) {
        x = x * 1103515245u + 12345u;
        b = static_cast<unsigned char>(x >> 16);
    }

    volatile quint32 sink = 0;
    const double crc = megabytesPerSecond(size, runs, [&] { sink = sink ^ crc32(data.data(), size); });
    const double md5 = megabytesPerSecond(size, runs, [&] {
        MD5Sum sum(data.data(), size);
        sink = sink ^ quint32(sum.hexDigest()[0]);
    });
    std::printf("crc32: %.0f MB/s (target >= 300)\n", crc);
    std::printf("md5:   %.0f MB/s (target >= 300)\n", md5);
    return 0;
}
