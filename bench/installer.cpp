// Speed of the installer's widget-free half, run by hand: expanding 10,000 paths through the
// start macros, and installing 500 MB in 20,000 files from an archive medium (one table-of-
// contents read) and from a directory medium.
//   bench_installer [scratch directory, kept with its payload for the next run]
#include "ide/packages/PackageArchive.h"
#include "install/InstallException.h"
#include "install/InstallMacros.h"
#include "install/InstallMedia.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>

namespace {

using Clock = std::chrono::steady_clock;

double seconds(Clock::time_point since)
{
    return std::chrono::duration<double>(Clock::now() - since).count();
}

double cpuSeconds(std::clock_t since)
{
    return double(std::clock() - since) / CLOCKS_PER_SEC;
}

// The suite's own sources as file contents: installed trees are mostly programs, headers and
// text, and synthetic bytes compress nothing like them.
QByteArray sourceText()
{
    QByteArray text;
    QDirIterator it(QStringLiteral(TARVEX_SOURCE_DIR), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext() && text.size() < (32 << 20)) {
        const QString path = it.next();
        if (path.contains(QLatin1String("/build")))
            continue;
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            text += file.readAll();
    }
    return text;
}

void expandPaths(InstallMacros &macros)
{
    QStringList paths;
    const char *forms[] = {"$(DestDir)/bin/tool%1", "$(InstallerDir)/../lib/lib%1.a", "$(SrcDir)/include/msp430/dev%1.h",
                           "$(DestDir)/examples/$(Product) $(Version)/ex%1/main.c", "$(OSAppDir)/$(Company)/f%1"};
    for (int i = 0; i < 10000; ++i)
        paths.append(QString::fromLatin1(forms[i % 5]).arg(i));
    double best = 1e9;
    qsizetype length = 0;
    for (int round = 0; round < 5; ++round) {
        const auto start = Clock::now();
        for (const QString &path : std::as_const(paths))
            length += macros.expand(path).size();
        best = std::min(best, seconds(start));
    }
    std::fflush(stdout);
    std::printf("expand 10,000 paths: %.1f ms (best of 5; %lld characters)\n", best * 1000, (long long)length);
}

void extract(const QString &scratch)
{
    const QByteArray text = sourceText();
    const int files = 20000;
    const qint64 total = 500LL << 20;
    const QString tree = scratch + QStringLiteral("/tree");
    const QString packed = scratch + QStringLiteral("/payload.kxq");
    // A scratch directory given on the command line keeps the payload for the next run.
    if (!QFile::exists(packed)) {
    qint64 offset = 0;
    qint64 written = 0;
    PackageArchive archive;
    for (int i = 0; i < files; ++i) {
        // Sizes vary about the mean of 26 KB, as installed files do; the last one makes up the sum.
        const qint64 size = (i == files - 1) ? total - written : (total / files) * (1 + (i % 7)) / 4 - 64;
        const QString name = QStringLiteral("d%1/s%2/file%3.c").arg(i % 40).arg(i % 13).arg(i);
        const QString path = tree + QLatin1Char('/') + name;
        QDir().mkpath(path.left(path.lastIndexOf(QLatin1Char('/'))));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return;
        QByteArray bytes;
        while (bytes.size() < size) {
            const qint64 step = std::min<qint64>(size - bytes.size(), text.size() - offset);
            bytes.append(text.constData() + offset, step);
            offset = (offset + step) % text.size();
        }
        file.write(bytes);
        file.close();
        written += size;
        archive.addFile(path, name);
    }
    const auto start = Clock::now();
    archive.write(packed, 6);
    std::printf("wrote the payload: %lld bytes in %d files, %.1f s\n", (long long)written, files, seconds(start));
    }

    InstallMacros macros;
    for (int kind = 0; kind < 2; ++kind) {
        const QString out = scratch + (kind == 0 ? QStringLiteral("/out-archive") : QStringLiteral("/out-tree"));
        const auto start = Clock::now();
        const std::clock_t cpu = std::clock();
        std::unique_ptr<InstallMedia> media;
        if (kind == 0)
            media = std::make_unique<PackageArchiveInstallMedia>(packed, 0, macros);
        else
            media = std::make_unique<FileStoreInstallMedia>(tree, macros);
        quint64 listed = 0;
        const QStringList names = media->listFiles(QString(), listed);
        media->extractFiles(names, QString(), out);
        const double wall = seconds(start);
        std::printf("%s medium: %lld files, %.1f MB in %.2f s (%.2f s processor): %.0f MB/s\n",
                    kind == 0 ? "archive" : "directory", (long long)names.size(), listed / 1048576.0, wall,
                    cpuSeconds(cpu), listed / 1048576.0 / wall);
        QDir(out).removeRecursively();
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    InstallMacros macros;
    macros.defineDefaults(QString::fromLocal8Bit(argv[0]));
    expandPaths(macros);
    QTemporaryDir temporary;
    const QString scratch = argc > 1 ? QString::fromLocal8Bit(argv[1]) : temporary.path();
    QDir().mkpath(scratch);
    try {
        extract(scratch);
    } catch (const InstallException &error) {
        std::fprintf(stderr, "bench_installer: %s\n", qPrintable(error.message()));
        return 1;
    }
    return 0;
}
