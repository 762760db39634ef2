// Fuzz target of the object archive container: any bytes as a .kxa must give a table or a
// refusal, and every member the table names must read within the file, with no crash, hang,
// unbounded allocation or sanitizer report.
#include "FuzzInput.h"
#include "core/HException.h"
#include "objfile/HArchive.h"

#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("input.kxa"));
    if (!writeFuzzInput(path, data, size))
        return 0;
    const std::string name = path.toStdString();
    HArchiveContents contents;
    if (contents.read(std::fopen(name.c_str(), "rb"), name) == 0) {
        for (const HArchiveEntry &entry : contents.entries) {
            (void)entry.nameText();
            try {
                HArchiveInputByteStream stream(contents, entry);
                if (stream.size() != entry.size)
                    __builtin_trap();
            } catch (const HException &) {
            }
        }
    }
    contents.close();
    return 0;
}
