// The Downloads window while four transfers of a large file run at once over loopback: how
// long the event loop is kept from a 10 ms timer at worst and at the 99th percentile (what a
// user feels as the window's responsiveness), the time taken and the peak resident memory,
// for each back end. Usage: bench_downloads_window [httpserver.py] [megabytes]
#include "bench/BenchMemory.h"
#include "bench/BenchServedFile.h"
#include "ide/packages/gui/DownloadsWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    QApplication application(argc, argv);
    const qint64 megabytes = argc > 2 ? QByteArray(argv[2]).toLongLong() : 100;
    ServedBigFile served;
    if (!served.start(ServedBigFile::script(argc, argv), megabytes))
        return 1;
    const QUrl url = served.url();
    QTemporaryDir target;

    for (const char *backend : {"Native", "Qt"}) {
        DownloadList list;
        list.setBackend(QString::fromLatin1(backend));
        DownloadsWindow window(QStringLiteral("&Downloads"), QPixmap(), QStringLiteral("DownloadsWindow"), nullptr,
                               QStringLiteral("$ide_downloads_window"), &list);
        window.resize(480, 320);
        window.show();
        resetResidentPeak();
        const long before = residentPeakKilobytes();
        std::vector<double> gaps;
        QElapsedTimer tick;
        QTimer timer;
        timer.setInterval(10);
        QObject::connect(&timer, &QTimer::timeout, [&] {
            gaps.push_back(double(tick.nsecsElapsed()) / 1e6);
            tick.restart();
        });
        QElapsedTimer elapsed;
        elapsed.start();
        tick.start();
        timer.start();
        QList<const DownloadInfo *> infos;
        for (int i = 0; i < 4; ++i)
            infos << window.download(url, target.path(), QVariant(), 0);
        const auto done = [&] {
            return std::all_of(infos.begin(), infos.end(), [](const DownloadInfo *info) { return info->finished; });
        };
        while (!done())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        timer.stop();
        const double seconds = elapsed.elapsed() / 1000.0;
        bool ok = true;
        for (const DownloadInfo *info : infos)
            ok = ok && info->error.isEmpty() && QFileInfo(info->destination).size() == megabytes << 20;
        std::sort(gaps.begin(), gaps.end());
        const double worst = gaps.empty() ? 0 : gaps.back();
        const double p99 = gaps.empty() ? 0 : gaps[gaps.size() * 99 / 100];
        std::printf("%-6s 4 x %lld MB in the window: %.2f s, timer gap p99 %.1f ms, worst %.1f ms, peak resident "
                    "%ld -> %ld kB%s\n",
                    backend, megabytes, seconds, p99, worst, before, residentPeakKilobytes(), ok ? "" : " (FAILED)");
        for (const DownloadInfo *info : infos)
            QFile::remove(info->destination);
    }
    return 0;
}
