// Reading and writing the dependency file of one object of the Windows-style flavour.
#include "project/flavours/host/CLDependencyFile.h"

#include "core/SaveFile.h"

#include <QFile>
#include <QFileInfo>

QString clDependencyFilePath(const QString &objectPath)
{
    const QFileInfo object(objectPath);
    const QString name = object.fileName();
    const qsizetype dot = name.indexOf(u'.');
    return object.absolutePath() + u'/' + (dot < 0 ? name : name.left(dot)) + QStringLiteral(".d");
}

bool writeCLDependencyFile(const QString &objectPath, const QString &source, const QStringList &includes)
{
    QByteArray text = QFile::encodeName(source) + '\n';
    for (const QString &path : includes)
        text += QFile::encodeName(path) + '\n';
    OutputSaveFile file(clDependencyFilePath(objectPath));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(text);
    return file.commit();
}

QStringList readCLDependencyFile(const QString &objectPath)
{
    QFile file(clDependencyFilePath(objectPath));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList list;
    for (QByteArray line : file.readAll().split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        if (!line.isEmpty())
            list.append(QFile::decodeName(line));
    }
    return list;
}
