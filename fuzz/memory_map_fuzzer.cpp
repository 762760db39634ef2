// Fuzz target of memory maps as mcdriver -mmap= and the project build read them: the file is
// preprocessed and loaded, its addresses computed, and the linker's arguments made from it.
// Any text must load or be refused: no crash, no hang, no unbounded growth, however deeply it
// nests. The first byte chooses whether the file is preprocessed.
#include "FuzzInput.h"
#include "project/flavours/native/VobjProjectSystem.h"
#include "project/memory/MemoryMap.h"
#include "properties/MacroSystem.h"

#include <QCoreApplication>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static int argc = 1;
    static char name[] = "fuzz_memory_map";
    static char *argv[] = {name, nullptr};
    static QCoreApplication application(argc, argv);
    static QTemporaryDir dir;
    static MacroSystem macros;
    static const bool installed = [] {
        setMacroSystem(&macros);
        return true;
    }();
    (void)installed;
    const unsigned options = takeOptionByte(data, size);
    const QString path = dir.filePath(QStringLiteral("memory.xml"));
    if (!writeFuzzInput(path, data, size))
        return 0;
    MemoryMap map;
    if (!map.load(path, QString(), options & 1) || !map.root())
        return 0;
    QStringList arguments, messages;
    memoryMapLinkerArguments(map, nullptr, arguments, messages);
    (void)map.findMemorySegment(QStringLiteral("MPY32"));
    return 0;
}
