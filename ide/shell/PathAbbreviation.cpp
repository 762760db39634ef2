#include "ide/shell/PathAbbreviation.h"

#include <QDir>
#include <QFileInfo>

QString abbreviatePath(const QString &path, int limit)
{
    if (path.size() <= limit)
        return path;
    if (limit <= 3)
        return path.right(limit);
    const int keep = limit - 3;
    const int head = keep / 2;
    return path.left(head) + QStringLiteral("...") + path.right(keep - head);
}

QString abbreviatePathFileFirst(const QString &path, int limit)
{
    const QFileInfo info(path);
    const QString name = info.fileName();
    const QString directory = QDir::toNativeSeparators(info.path());
    if (name.isEmpty() || directory.isEmpty() || directory == QLatin1String("."))
        return abbreviatePath(path, limit);
    const QString separator = QStringLiteral(" - ");
    const int room = limit - int(name.size()) - int(separator.size());
    if (room < 4)
        return abbreviatePath(name, limit);
    return name + separator + abbreviatePath(directory, room);
}
