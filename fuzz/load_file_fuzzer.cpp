// Feeds arbitrary bytes to every text image reader: a malformed file must give an HException,
// never a crash, a hang or an unbounded allocation.
#include "FuzzInput.h"
#include "core/HException.h"
#include "objfile/LoadFile.h"

#include <QTemporaryDir>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("input"));
    if (!writeFuzzInput(path, data, size))
        return 0;
    static const char *const types[] = {"ihex", "srec", "tihex", "hex", "bin"};
    LoadFileFactory factory;
    for (const char *type : types) {
        try {
            std::unique_ptr<LoadFileInterface> file(factory.create(path, type));
            file->sections();
            file->makeContiguous(0xFF);
        } catch (const HException &) {
        }
    }
    return 0;
}
