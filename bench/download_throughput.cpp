// Download throughput over loopback: four transfers of a 100 MB file at once through the
// download list (partial files, renames), for each back end, with the peak resident memory
// of the run. Usage: bench_download_throughput [httpserver.py] [megabytes]
#include "ide/downloads/DownloadList.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <fstream>
#include <string>

namespace {

long residentPeakKb()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stol(line.substr(6));
    }
    return -1;
}

void resetResidentPeak()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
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
        resetResidentPeak();
        const long before = residentPeakKb();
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
                    megabytes, seconds, 4.0 * double(megabytes) / seconds, before, residentPeakKb(),
                    ok ? "" : " (FAILED)");
        for (DownloadItem *item : items)
            QFile::remove(item->info().destination);
    }
    server.kill();
    server.waitForFinished();
    return 0;
}
