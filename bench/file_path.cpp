// How fast paths are cleaned and keyed: every project load and build-step lookup does this
// for each file, so it bounds large solutions.
#include "core/FilePath.h"

#include <chrono>
#include <cstdio>

int main()
{
    constexpr int count = 1000000;
    QList<QString> texts;
    texts.reserve(count);
    for (int i = 0; i < count; ++i)
        texts.append(QStringLiteral("C:\\work\\proj%1\\./src//file%2.c").arg(i % 97).arg(i));

    const auto start = std::chrono::steady_clock::now();
    qsizetype total = 0;
    for (const QString &text : texts) {
        FilePath path(text);
        total += path.key().size();
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("FilePath clean+key: %d paths in %.3f s (%.2f M/s), checksum %lld\n", count, seconds,
                count / seconds / 1e6, static_cast<long long>(total));
    return 0;
}
