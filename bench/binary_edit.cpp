// The binary editor's speed goals, offscreen: opening a 64 MiB file (aim: at most 0.5 s),
// pasting 1 MiB into a 16 MiB buffer with its history (at most 1 s), findNextValue over 16 MB
// for a byte found only at the end (at most 50 ms), and a full repaint of the dump (at most
// 5 ms). Run by hand, pinned to one core (taskset -c N).
#include "ide/search/binary/BinaryEdit.h"
#include "ide/search/binary/BinaryEditInterface.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

QString writeFile(const QTemporaryDir &dir, const char *name, qsizetype size)
{
    QByteArray bytes(size, '\0');
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char((i * 31) & 0x7F);
    const QString path = dir.filePath(QLatin1String(name));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return path;
}

} // namespace

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;

    {
        const QString path = writeFile(dir, "open64.bin", 64 * 1024 * 1024);
        std::vector<double> times;
        for (int i = 0; i < 5; ++i) {
            BinaryEdit editor;
            const auto start = Clock::now();
            const bool opened = editor.load(FilePath(path));
            times.push_back(msSince(start));
            if (!opened)
                std::printf("open failed\n");
        }
        std::printf("open 64 MiB: median %.1f ms (goal 500 ms)\n", median(times));
    }
    {
        const QString path = writeFile(dir, "paste16.bin", 16 * 1024 * 1024);
        const QByteArray pasted(1024 * 1024, char(0xA5));
        std::vector<double> times;
        for (int i = 0; i < 5; ++i) {
            BinaryEdit editor;
            editor.load(FilePath(path));
            editor.findAddress(8 * 1024 * 1024);
            const auto start = Clock::now();
            editor.pasteBytes(pasted);
            times.push_back(msSince(start));
        }
        std::printf("paste 1 MiB into 16 MiB: median %.1f ms (goal 1000 ms)\n", median(times));
    }
    {
        BinaryEdit editor;
        QByteArray bytes(16 * 1000 * 1000, '\x11');
        bytes[bytes.size() - 1] = '\x22';
        editor.setData(bytes);
        std::vector<double> times;
        for (int i = 0; i < 21; ++i) {
            editor.findAddress(0);
            const auto start = Clock::now();
            editor.findNextValue(0x22u);
            times.push_back(msSince(start));
        }
        std::printf("findNextValue over 16 MB: median %.2f ms (goal 50 ms), cursor %u\n", median(times), editor.cursor());
    }
    {
        BinaryEdit editor;
        editor.setData(QByteArray(1024 * 1024, 'r'));
        editor.resize(900, 800);
        editor.show();
        QApplication::processEvents();
        std::vector<double> times;
        for (int i = 0; i < 300; ++i) {
            editor.setTopLine(i);
            const auto start = Clock::now();
            editor.repaint();
            times.push_back(msSince(start));
        }
        std::printf("full repaint (%d lines): median %.3f ms (goal 5 ms)\n", editor.visibleLines(), median(times));
    }
    return 0;
}
