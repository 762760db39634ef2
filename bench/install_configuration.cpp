// The installer's component tree over an installation of 20,000 files: checking what is
// installed (goal < 1 s) and saving and loading IConf.xml with every name (goal < 0.5 s). Run by
// hand; the files are written first, so their status comes from the page cache, as after an
// installation.
// Figures on the shared 8-core machine under load: checkInstalled 67-93 ms; IConf.xml (746 kB)
// saved in 95-104 ms and loaded in 43-47 ms.
#include "core/RegistryStore.h"
#include "install/InstallComponentTree.h"
#include "install/InstallItemKinds.h"
#include "install/InstallMacros.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

int main()
{
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    InstallMacros macros;
    macros.defineDefaults(dir.filePath(QStringLiteral("media/setup")));
    macros.setPathMacro(QStringLiteral("DestDir"), dir.filePath(QStringLiteral("Tarvex for MSP430 3.1")));
    RegistryStore registry(dir.filePath(QStringLiteral("registry.xml")));
    ConfigurationList tree(macros, registry);
    QList<InstallConfigurationItem *> archives;
    tree.findItems("InstallArchiveConfigurationItem", archives);

    constexpr int fileCount = 20000;
    QList<QStringList> lists(archives.size());
    for (int i = 0; i < fileCount; ++i)
        lists[i % archives.size()].append(QStringLiteral("sub%1/dir%2/file_%3_ümlaut.dat").arg(i % 7).arg(i % 41).arg(i));
    for (int a = 0; a < archives.size(); ++a) {
        auto *archive = static_cast<InstallArchiveConfigurationItem *>(archives[a]);
        archive->setFiles(lists[a]);
        const QString root = macros.expand(archive->destination());
        for (const QString &name : lists[a]) {
            const QString path = root + QLatin1Char('/') + name;
            QDir().mkpath(QFileInfo(path).absolutePath());
            QFile file(path);
            if (!file.open(QIODevice::WriteOnly))
                return 1;
        }
    }

    QElapsedTimer timer;
    timer.start();
    tree.checkInstalled();
    const qint64 check = timer.elapsed();

    const QString record = dir.filePath(QStringLiteral("IConf.xml"));
    timer.restart();
    const bool saved = tree.saveConfiguration(record);
    const qint64 save = timer.elapsed();

    ConfigurationList again(macros, registry);
    timer.restart();
    const bool loaded = again.loadConfiguration(record);
    const qint64 load = timer.elapsed();

    std::printf("checkInstalled over %d files: %lld ms (goal < 1000)\n", fileCount, (long long)check);
    std::printf("IConf.xml (%lld bytes) with %d names: save %lld ms, load %lld ms, together %lld ms (goal < 500)%s\n",
                (long long)QFileInfo(record).size(), fileCount, (long long)save, (long long)load,
                (long long)(save + load), saved && loaded ? "" : " FAILED");
    return saved && loaded ? 0 : 1;
}
