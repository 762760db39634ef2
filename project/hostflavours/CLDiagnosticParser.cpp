// The Windows-style compiler's message reader. Names with a drive letter count as absolute
// (pure text work), so messages written with Windows paths keep them.
#include "project/hostflavours/CLDiagnosticParser.h"

#include "project/Bookmark.h"

#include <QDir>
#include <QFile>
#include <sys/stat.h>

namespace {

bool isAbsoluteName(const QString &path)
{
    if (path.startsWith(u'/') || path.startsWith(u'\\'))
        return true;
    return path.size() > 2 && path[0].isLetter() && path[1] == u':' && (path[2] == u'/' || path[2] == u'\\');
}

}  // namespace

bool CLDiagnosticParser::fileExists(const QString &path) const
{
    struct stat status;
    return ::stat(QFile::encodeName(path).constData(), &status) == 0;
}

bool CLDiagnosticParser::filter(const QString &line)
{
    if (skipFirstLine) {
        skipFirstLine = false;
        return true;
    }
    static const QLatin1String note("Note: including file:");
    if (!line.startsWith(note))
        return false;
    QString path = line.mid(note.size() + 1).trimmed();
    if (!isAbsoluteName(path))
        path = directory + u'/' + path;
    m_includes.insert(path);
    return true;
}

bool CLDiagnosticParser::parse(const QString &line, Bookmark &result, bool)
{
    const qsizetype open = line.indexOf(u'(');
    if (open < 0)
        return false;
    QString file = line.left(open);
    if (!isAbsoluteName(file))
        file = directory + u'/' + file;
    if (!fileExists(file))
        return false;
    const qsizetype close = line.indexOf(u')', open + 1);
    if (close < 0)
        return false;
    const int number = line.mid(open + 1, close - open - 1).toInt();
    int kind = 0;
    QString message;
    const qsizetype warning = line.indexOf(QLatin1String("warning"), close);
    const qsizetype error = line.indexOf(QLatin1String("error"), close);
    if (warning >= 0) {
        kind = 3;
        message = line.mid(warning + 8);
    } else if (error >= 0) {
        kind = 4;
        message = line.mid(error + 6);
    }
    // "error: text" loses its colon with the word; the blank after it is no part of the message.
    while (message.startsWith(u' '))
        message.remove(0, 1);
    result = Bookmark(QDir::cleanPath(file), number, -1, message, kind);
    return true;
}
