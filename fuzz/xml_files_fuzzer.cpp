// Fuzz target of the XML files the suite reads from disk: solutions, memory maps and the
// settings store. The first byte picks the reader; the rest is the file. Any text must load
// or be refused, with no crash, hang, unbounded growth or sanitizer report.
#include "core/FilePath.h"
#include "core/Settings.h"
#include "project/memory/MemoryMap.h"
#include "project/model/ProjectElement.h"
#include "project/model/StandardProjectSystem.h"
#include "project/solution/SolutionFile.h"
#include "properties/MacroSystem.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static int argc = 1;
    static char name[] = "fuzz_xml_files";
    static char *argv[] = {name, nullptr};
    static QCoreApplication application(argc, argv);
    static QTemporaryDir dir;
    static MacroSystem macros;
    static StandardProjectSystem *system = [] {
        setMacroSystem(&macros);
        return new StandardProjectSystem(QString(), {}, QString());
    }();
    const int reader = size > 0 ? data[0] % 3 : 0;
    if (size > 0) {
        ++data;
        --size;
    }
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString path = dir.filePath(QStringLiteral("input.xml"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return 0;
        file.write(bytes);
    }
    switch (reader) {
    case 0:
        try {
            std::unique_ptr<ProjectElement> root(system->loadSolution(dir.path(), path, nullptr, nullptr, QString()));
        } catch (const SolutionLoadError &) {
        }
        break;
    case 1: {
        MemoryMap map;
        map.loadFromText(QString::fromUtf8(bytes));
        break;
    }
    default: {
        SettingsEntries entries;
        readSettingsFile(FilePath(path), entries);
        break;
    }
    }
    return 0;
}
