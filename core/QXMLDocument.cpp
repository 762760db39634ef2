// Opens a description file by its Unicode name and hands it to the byte-level reader.
// The file name goes to the system in its locale encoding, as every Qt file access does.
#include "core/QXMLDocument.h"

#include <QFile>
#include <QString>

bool QXMLDocument::read(const QString &path)
{
    const QByteArray shown = path.toLatin1();
    std::FILE *file = path.isEmpty() ? nullptr : std::fopen(QFile::encodeName(path).constData(), "rb");
    if (!file) {
        setError("couldn't read " + shown.toStdString(), 0);
        return false;
    }
    const bool ok = parseFile(file, shown.constData());
    std::fclose(file);
    return ok;
}
