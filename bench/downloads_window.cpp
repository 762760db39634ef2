// The Downloads window while four transfers of a large file run at once over loopback: how
// long the event loop is kept from a 10 ms timer at worst and at the 99th percentile (what a
// user feels as the window's responsiveness), the time taken and the peak resident memory,
// for each back end. Usage: bench_downloads_window [httpserver.py] [megabytes]
#include "ide/packages/gui/DownloadsWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

long residentPeakKb()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stol(line.substr(6));
    return -1;
}

void resetResidentPeak()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    QApplication application(argc, argv);
    const QString script = argc > 1 ? QString::fromLocal8Bit(argv[1])
                                    : QCoreApplication::applicationDirPath()
            + QStringLiteral("/../../ide/downloads/tests/data/httpserver.py");
    const qint64 megabytes = argc > 2 ? QByteArray(argv[2]).toLongLong() : 100;
    QTemporaryDir served, target;
    {
        QFile file(served.filePath(QStringLiteral("big.bin")));
        if (!file.open(QIODevice::WriteOnly))
            return 1;
        QByteArray block(1 << 20, Qt::Uninitialized);
        for (int i = 0; i < block.size(); ++i)
            block[i] = char(i * 131 + (i >> 9));
        for (qint64 i = 0; i < megabytes; ++i)
            file.write(block);
    }
    QProcess server;
    server.start(QStringLiteral("/usr/bin/python3"), {script, served.path()});
    if (!server.waitForReadyRead(10000)) {
        std::fprintf(stderr, "server did not start: %s\n", qPrintable(script));
        return 1;
    }
    const int port = server.readLine().trimmed().toInt();
    const QUrl url(QStringLiteral("http://127.0.0.1:%1/files/big.bin").arg(port));

    for (const char *backend : {"Native", "Qt"}) {
        DownloadList list;
        list.setBackend(QString::fromLatin1(backend));
        DownloadsWindow window(QStringLiteral("&Downloads"), QPixmap(), QStringLiteral("DownloadsWindow"), nullptr,
                               QStringLiteral("$ide_downloads_window"), &list);
        window.resize(480, 320);
        window.show();
        resetResidentPeak();
        const long before = residentPeakKb();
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
                    backend, megabytes, seconds, p99, worst, before, residentPeakKb(), ok ? "" : " (FAILED)");
        for (const DownloadInfo *info : infos)
            QFile::remove(info->destination);
    }
    server.kill();
    server.waitForFinished();
    return 0;
}
