// Speed of the package system, run by hand: writing and reading 200 MB in 2,000 files at level
// 7 with both algorithms, indexed lookups, installing and removing 5,000 files, reading a
// package list with wildcard dependents, and bundletool adding and listing 10,000 files.
//   bench_package_archive [scratch directory]
#include "core/ApplicationPaths.h"
#include "ide/packages/PackageArchive.h"
#include "ide/packages/PackageDescriptionFile.h"
#include "ide/packages/PackageSystem.h"
#include "properties/MacroSystem.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

using Clock = std::chrono::steady_clock;

double seconds(Clock::time_point since)
{
    return std::chrono::duration<double>(Clock::now() - since).count();
}

// Processor time of this process: on a shared, busy machine it says more than the wall clock.
double cpuSeconds(std::clock_t since)
{
    return double(std::clock() - since) / CLOCKS_PER_SEC;
}

// The suite's own sources, cut into the files: support packages are mostly C sources, headers
// and XML, and synthetic text compresses nothing like them.
const QByteArray &sourceText()
{
    static QByteArray text;
    if (text.isEmpty()) {
        QDirIterator it(QStringLiteral(TARVEX_SOURCE_DIR), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext() && text.size() < (64 << 20)) {
            const QString path = it.next();
            if (path.contains(QLatin1String("/build")))
                continue;
            QFile file(path);
            if (file.open(QIODevice::ReadOnly))
                text += file.readAll();
        }
    }
    return text;
}

QByteArray sampleText(std::size_t size, quint32 &offset)
{
    const QByteArray &text = sourceText();
    QByteArray out;
    out.reserve(qsizetype(size));
    while (std::size_t(out.size()) < size) {
        const qsizetype take = std::min<qsizetype>(qsizetype(size) - out.size(), text.size() - qsizetype(offset));
        out += text.mid(qsizetype(offset), take);
        offset = quint32((offset + take) % text.size());
    }
    return out;
}

void writeFiles(const QString &directory, int count, std::size_t size)
{
    quint32 offset = 0;
    for (int i = 0; i < count; ++i) {
        const QString path = directory + QStringLiteral("/d%1/f%2.c").arg(i / 100).arg(i);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            std::exit(1);
        file.write(sampleText(size, offset));
    }
}

void archiveFiles(PackageArchive &archive, const QString &directory, int count)
{
    for (int i = 0; i < count; ++i) {
        const QString name = QStringLiteral("d%1/f%2.c").arg(i / 100).arg(i);
        archive.addFile(directory + QLatin1Char('/') + name, name);
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    QTemporaryDir scratch(argc > 1 ? QString::fromLocal8Bit(argv[1]) + QStringLiteral("/bench-XXXXXX")
                                   : QDir::tempPath() + QStringLiteral("/bench-XXXXXX"));
    const QString root = scratch.path();
    MacroSystem macros;
    setMacroSystem(&macros);

    // 200 MB in 2,000 files.
    const int files = 2000;
    const std::size_t size = 100000;
    const double megabytes = double(files) * double(size) / 1e6;
    writeFiles(root + QStringLiteral("/src"), files, size);
    const struct {
        const char *label;
        int version;
        int algorithm;
    } formats[] = {{"zlib (version 1)", 1, 0}, {"bzip2 (version 2)", 2, 1}};
    for (const auto &format : formats) {
        PackageArchive out;
        archiveFiles(out, root + QStringLiteral("/src"), files);
        out.setVersion(format.version);
        out.setCompressionAlgorithm(format.algorithm);
        const QString path = root + QStringLiteral("/big.kxq");
        auto start = Clock::now();
        std::clock_t cpu = std::clock();
        out.write(path, 7);
        const double writeTime = seconds(start);
        const double writeCpu = cpuSeconds(cpu);
        start = Clock::now();
        cpu = std::clock();
        PackageArchive in(path);
        std::uint64_t bytes = 0;
        for (const PackageArchiveFile *entry : in.files())
            in.readFileData(entry, [&bytes](const char *, std::int64_t n) { bytes += std::uint64_t(n); });
        const double readTime = seconds(start);
        const double readCpu = cpuSeconds(cpu);
        std::printf("%s: write %.1f MB/s (%.1f per CPU second), read %.1f MB/s (%.1f per CPU second), %.1f MB -> "
                    "%.1f MB (targets: zlib write >= 15, read >= 100, bzip2 >= 5)\n",
                    format.label, megabytes / writeTime, megabytes / writeCpu, megabytes / readTime,
                    megabytes / readCpu, double(bytes) / 1e6, double(QFileInfo(path).size()) / 1e6);
    }

    {
        PackageArchive indexed;
        indexed.readTableOfContents(root + QStringLiteral("/big.kxq"), 0, true);
        QStringList names;
        for (const PackageArchiveFile *entry : indexed.files())
            names.append(entry->name());
        const auto start = Clock::now();
        int found = 0;
        for (int i = 0; i < 20000; ++i)
            found += indexed.findFile(names.at(i % names.size())) != nullptr;
        std::printf("20,000 indexed lookups: %.2f ms (target < 10), %d found\n", seconds(start) * 1e3, found);
    }

    {
        // 5,000 files, 50 MB: install, then remove.
        const int count = 5000;
        writeFiles(root + QStringLiteral("/pkg"), count, 10000);
        PackageArchive out;
        archiveFiles(out, root + QStringLiteral("/pkg"), count);
        QFile description(root + QStringLiteral("/pkg/b_package.xml"));
        description.open(QIODevice::WriteOnly);
        description.write("<root><package name=\"b\" version=\"1.0\"/></root>\n");
        description.close();
        out.addFile(description.fileName(), QStringLiteral("b_package.xml"));
        out.write(root + QStringLiteral("/b.kxq"), 7);
        PackageSystem system;
        system.setPackagesDirectory(root + QStringLiteral("/P"));
        auto start = Clock::now();
        const bool ok = system.installPackages(root + QStringLiteral("/b.kxq"), QStringLiteral("b"), false);
        std::printf("install 5,000 files / 50 MB: %.2f s (target < 5)%s\n", seconds(start), ok ? "" : " FAILED");
        start = Clock::now();
        system.refreshPackageList(false);
        std::printf("refresh with the installed package: %.3f s\n", seconds(start));
        start = Clock::now();
        system.removePackage(QStringLiteral("b"));
        std::printf("remove 5,000 files: %.2f s\n", seconds(start));
    }

    {
        // 2,000 package elements, 200 of them with wildcard dependents.
        QString text = QStringLiteral("<list>\n");
        for (int i = 0; i < 2000; ++i) {
            text += QStringLiteral("<package name=\"pkg%1\" version=\"1.%2\" title=\"Package %3\"").arg(i).arg(i % 7).arg(i % 300);
            if (i % 10 == 0)
                text += QStringLiteral(" dependents=\"pkg%1*;pkg?%2\" dependent_types=\"cpu\"").arg(i % 100).arg(i % 10);
            text += QStringLiteral("/>\n");
        }
        text += QStringLiteral("</list>\n");
        QDomDocument document;
        parsePackageXml(text.toLatin1(), document);
        PackageList list;
        const auto start = Clock::now();
        list.readPackages(document.documentElement(), false, true, true);
        std::printf("2,000 descriptions with 200 wildcard dependents: %.1f ms (target < 250)\n", seconds(start) * 1e3);
    }

    {
        // bundletool over 10,000 files.
        writeFiles(root + QStringLiteral("/many"), 10000, 2000);
        const QString tool = QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/bundletool");
        const QByteArray cd = "cd '" + QFile::encodeName(root) + "' && '" + QFile::encodeName(tool) + "'";
        auto start = Clock::now();
        int status = std::system((cd + " -c many.kxq -compress 7 many").constData());
        std::printf("bundletool adds 10,000 files at level 7: %.2f s (target < 10)%s\n", seconds(start),
                    status == 0 ? "" : " FAILED");
        start = Clock::now();
        status = std::system((cd + " -t many.kxq > /dev/null").constData());
        std::printf("bundletool lists 10,000 files: %.3f s (target < 0.5)%s\n", seconds(start),
                    status == 0 ? "" : " FAILED");
    }
    setMacroSystem(nullptr);
    return 0;
}
