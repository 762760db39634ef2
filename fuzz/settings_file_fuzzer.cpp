// Fuzz target of the settings store as tgtrun and the IDE open it at start: any file must
// give a store, its own entries or, when it is damaged, none (the file then set aside), and a
// store saved from it must open again without being found damaged.
#include "FuzzInput.h"
#include "core/FilePath.h"
#include "core/Settings.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("settings.xml"));
    QFile::remove(path + QStringLiteral(".damaged"));
    QFile::remove(path + QStringLiteral(".bak"));
    if (!writeFuzzInput(path, data, size))
        return 0;
    {
        Settings settings;
        settings.open(FilePath(path));
        for (auto it = settings.entries().constBegin(); it != settings.entries().constEnd(); ++it)
            (void)settings.readEntry(it.key());
        if (!settings.damageReport().isEmpty() && !settings.entries().isEmpty())
            __builtin_trap();
        settings.writeEntry(QStringLiteral("Fuzz/Key"), QStringLiteral("value <&> \"quoted\""));
        if (!settings.save())
            return 0;
    }
    Settings again;
    again.open(FilePath(path));
    if (again.readEntry(QStringLiteral("Fuzz/Key")) != QStringLiteral("value <&> \"quoted\""))
        __builtin_trap();
    return 0;
}
