// Feeds arbitrary bytes to every text image reader: a malformed file must give an HException,
// never a crash, a hang or an unbounded allocation.
#include "core/HException.h"
#include "objfile/LoadFile.h"

#include <QFile>
#include <QTemporaryDir>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("input"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return 0;
        file.write(reinterpret_cast<const char *>(data), qint64(size));
    }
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
