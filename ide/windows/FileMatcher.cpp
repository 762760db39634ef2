#include "ide/windows/FileMatcher.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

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
    // In the order the file system gives them, without sorting the folder first.
    QDirIterator entries(folder, {pattern}, filters);
    while (entries.hasNext()) {
        entries.next();
        MatchData match;
        match.start = -1;
        match.detail = entries.fileName();
        match.text = folder + match.detail;
        match.badge = match.text;
        found.append(std::move(match));
    }
    return found;
}
