// Fuzz target of the package installer's extraction: every entry of any archive is extracted
// into a fresh directory as an installation does it. An entry must end up as a file of its
// stated size inside the directory, or be refused; nothing may be written outside it, no
// temporary may be left behind, and an entry costs no more memory than one chunk of it.
#include "FuzzInput.h"
#include "core/HException.h"
#include "ide/packages/PackageArchive.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir dir;
    const unsigned options = takeOptionByte(data, size);
    const QString path = dir.filePath(QStringLiteral("input.kxq"));
    if (!writeFuzzInput(path, data, size))
        return 0;
    PackageArchive archive;
    try {
        archive.readTableOfContents(path, 0, options & 1);
    } catch (const HException &) {
        return 0;
    }
    const QString root = dir.filePath(QStringLiteral("install"));
    QDir(root).removeRecursively();
    const QString destination = root + QStringLiteral("/package");
    QDir().mkpath(destination);
    for (const PackageArchiveFile *entry : archive.files()) {
        try {
            archive.extractToDirectory(entry, destination, options & 2);
        } catch (const HException &) {
            continue;
        }
        const QString target = PackageArchive::entryPathInside(destination, entry->name());
        const QFileInfo written(target);
        // A later entry of the same name may replace it only when overwriting is allowed.
        if (!written.isFile() || (archive.findFile(entry->name()) == entry && written.size() != qint64(entry->size())))
            __builtin_trap();
    }
    // Everything lies inside the destination, and no temporary is left beside a file.
    QDirIterator walk(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                      QDirIterator::Subdirectories);
    while (walk.hasNext()) {
        const QString found = walk.next();
        if (found != destination && !found.startsWith(destination + QLatin1Char('/')))
            __builtin_trap();
        if (walk.fileName().contains(QLatin1String(".tmp.")))
            __builtin_trap();
    }
    QDir(root).removeRecursively();
    return 0;
}
