// Download throughput over loopback: four transfers of a 100 MB file at once through the
// download list (partial files, renames), for each back end, with the peak resident memory
// of the run. Usage: bench_download_throughput [httpserver.py] [megabytes]
#include "bench/BenchMemory.h"
#include "bench/BenchServedFile.h"
#include "ide/downloads/DownloadList.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    const qint64 megabytes = argc > 2 ? QByteArray(argv[2]).toLongLong() : 100;
    ServedBigFile served;
    if (!served.start(ServedBigFile::script(argc, argv), megabytes))
        return 1;
    const QUrl url = served.url();
    QTemporaryDir target;

    for (const char *backend : {"Native", "Qt"}) {
        DownloadList list;
        list.setBackend(QString::fromLatin1(backend));
        resetResidentPeak();
        const long before = residentPeakKilobytes();
        QElapsedTimer timer;
        timer.start();
        QList<DownloadItem *> items;
        for (int i = 0; i < 4; ++i)
            items << list.addDownload(url, target.path(), QVariant(), 0);
        const auto done = [&] {
            for (DownloadItem *item : items) {
                if (!item->info().finished)
                    return false;
            }
            return true;
        };
        while (!done())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        const double seconds = timer.elapsed() / 1000.0;
        bool ok = true;
        for (DownloadItem *item : items)
            ok = ok && item->info().error.isEmpty() && QFileInfo(item->info().destination).size() == megabytes << 20;
        std::printf("%-6s 4 x %lld MB: %.2f s, %.1f MB/s together, peak resident %ld -> %ld kB%s\n", backend,
                    megabytes, seconds, 4.0 * double(megabytes) / seconds, before, residentPeakKilobytes(),
                    ok ? "" : " (FAILED)");
        for (DownloadItem *item : items)
            QFile::remove(item->info().destination);
    }
    return 0;
}
