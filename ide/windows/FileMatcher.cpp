#include "ide/windows/FileMatcher.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

#include <algorithm>

QList<MatchData> FileMatcher::matches(const QString &text)
{
    QList<MatchData> found;
    // A typed backslash separates as a slash does.
    const QString typed = QString(text).replace(QLatin1Char('\\'), QLatin1Char('/'));
    QString folder;
    QString pattern;
    if (typed.endsWith(QLatin1Char('/'))) {
        folder = typed;
        pattern = QStringLiteral("*");
    } else {
        const qsizetype slash = typed.lastIndexOf(QLatin1Char('/'));
        folder = slash < 0 ? QString() : typed.left(slash + 1);
        pattern = typed.mid(slash + 1) + QLatin1Char('*');
    }
    if (folder.isEmpty())
        return found;  // a bare name has no folder to look in
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    const QDir dir(folder);
    if (!dir.exists())
        return found;
    QDir::Filters filters = QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System | QDir::CaseSensitive;
    if (mode_ != FoldersOnly)
        filters |= QDir::Files;
    QStringList names;
    QDirIterator entries(folder, {pattern}, filters);
    while (entries.hasNext()) {
        entries.next();
        names.append(entries.fileName());
    }
    // In name order, as a folder lists on the file systems where names compare without regard
    // to case; the directory's own order here is its hash order, which a user cannot scan.
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        const int folded = a.compare(b, Qt::CaseInsensitive);
        return folded != 0 ? folded < 0 : a < b;
    });
    found.reserve(names.size());
    for (const QString &name : std::as_const(names)) {
        MatchData match;
        match.start = -1;
        match.detail = name;
        match.text = folder + name;
        found.append(std::move(match));
    }
    return found;
}
