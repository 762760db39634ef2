// The support report's installation check over an installation of 500 MB: every file is read
// whole for its CRC-32, while the progress must be shown at least ten times a second so that
// the window stays responsive (goal >= 300 MB/s). Run by hand; the files are written first, so
// they are read from the page cache, as after an installation.
// Figure on the shared 8-core machine under load: 1.4 GB/s over 2031 files, the longest gap
// between two progress updates 50 ms (the interval the check keeps while it reads).
#include "core/Checksums.h"
#include "core/FileOperations.h"
#include "core/FilePath.h"
#include "ide/shell/SupportReport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>
#include <vector>

int main()
{
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    // Many small and middling files and one large one, whose reading alone lasts longer than
    // the progress interval.
    std::vector<qint64> sizes;
    for (int i = 0; i < 2000; ++i)
        sizes.push_back(16 * 1024 + i * 37);
    for (int i = 0; i < 30; ++i)
        sizes.push_back(10 << 20);
    qint64 total = 0;
    for (qint64 size : sizes)
        total += size;
    sizes.push_back((500ll << 20) - total);
    total = 500ll << 20;

    QByteArray block(1 << 20, '\0');
    quint32 x = 12345;
    for (char &b : block) {
        x = x * 1103515245u + 12345u;
        b = char(x >> 16);
    }
    QList<ManifestEntry> entries;
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        const QString name = QStringLiteral("bin/sub%1/file%2.dat").arg(i % 16).arg(i);
        const QString path = dir.filePath(name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return 1;
        quint32 crc = 0;
        for (qint64 left = sizes[i]; left > 0;) {
            const qint64 n = std::min<qint64>(left, block.size());
            file.write(block.constData(), n);
            crc = crc32(block.constData(), std::size_t(n), crc);
            left -= n;
        }
        entries.append({name, QStringLiteral("0x%1").arg(crc, 8, 16, QLatin1Char('0'))});
    }

    QElapsedTimer clock;
    qint64 lastShown = 0;
    qint64 longestGap = 0;
    ReportProgress progress([&](int) {
        const qint64 now = clock.elapsed();
        longestGap = std::max(longestGap, now - lastShown);
        lastShown = now;
    });
    QStringList lines;
    clock.start();
    const QString status = checkManifestEntries(dir.path(), entries, lines, &progress);
    const qint64 elapsed = std::max<qint64>(1, clock.elapsed());
    longestGap = std::max(longestGap, elapsed - lastShown);

    std::printf("status %s, %d files, %.0f MB in %lld ms\n", qPrintable(status), int(entries.size()),
                double(total) / 1e6, static_cast<long long>(elapsed));
    std::printf("installation check: %.0f MB/s (target >= 300)\n", double(total) / 1e6 / (double(elapsed) / 1000));
    std::printf("progress: %d updates (%.0f a second), longest gap %lld ms (target <= 100)\n", progress.updates(),
                progress.updates() / (double(elapsed) / 1000),
                static_cast<long long>(longestGap));
    return status == QLatin1String("OK") ? 0 : 1;
}
