// Fuzz target of the package archive reader (.kxq/.kxr): any bytes must give a table of
// contents or a refusal; every entry reads its stated size or fails, a description parses or
// fails, and no entry name may resolve outside an extraction directory. Entry data is taken
// in chunks, so the reader alone decides what is allocated.
#include "FuzzInput.h"
#include "core/HException.h"
#include "ide/packages/PackageArchive.h"
#include "ide/packages/PackageDescriptionFile.h"

#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>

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
        if (!archive.files().isEmpty())
            __builtin_trap();
        return 0;
    }
    const QString destination = dir.filePath(QStringLiteral("out"));
    const QList<PackageArchiveFile *> entries = archive.files();
    // Backwards on odd option bits, which restarts the decompression for each entry.
    for (int i = 0; i < entries.size(); ++i) {
        const PackageArchiveFile *entry = entries.at((options & 2) ? entries.size() - 1 - i : i);
        (void)archive.findFile(entry->name());
        try {
            const QString target = PackageArchive::entryPathInside(destination, entry->name());
            if (!target.startsWith(destination + QLatin1Char('/')) || target.contains(QLatin1String("/../")))
                __builtin_trap();
        } catch (const HException &) {
        }
        std::uint64_t delivered = 0;
        try {
            archive.readFileData(entry, [&delivered](const char *, std::int64_t n) { delivered += std::uint64_t(n); });
            if (delivered != entry->size())
                __builtin_trap();
        } catch (const HException &) {
            if (delivered >= entry->size() && entry->size() > 0)
                __builtin_trap();
        }
    }
    try {
        PackageDescriptionFile description;
        description.load(archive);
        (void)description.name();
    } catch (const HException &) {
    }
    (void)archive.filesMatching(QStringLiteral("*_package.xml"));
    return 0;
}
