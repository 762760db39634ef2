// The Windows-style compiler's message reader. Names with a drive letter count as absolute
// (pure text work), so messages written with Windows paths keep them.
#include "project/flavours/host/CLDiagnosticParser.h"

#include "project/build/Bookmark.h"
#include "project/flavours/host/CLDependencyFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>
#include <time.h>

namespace {

bool isAbsoluteClPath(const QString &path)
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

CLDiagnosticParser::~CLDiagnosticParser()
{
    closePendingCompile();
}

void CLDiagnosticParser::beginCompile(const QString &source, const QString &objectPath)
{
    closePendingCompile();
    skipFirstLine = true;
    m_includes.clear();
    m_echo = QFileInfo(source).fileName();
    if (objectPath.isEmpty())
        return;
    m_pending = true;
    m_source = source;
    m_object = objectPath;
    // The coarse clock is the one the kernel stamps files with, so an object written after
    // this moment never looks older than it.
    clock_gettime(CLOCK_REALTIME_COARSE, &m_handOver);
}

void CLDiagnosticParser::beginOtherCommand()
{
    closePendingCompile();
    skipFirstLine = false;
}

void CLDiagnosticParser::finishCompile()
{
    if (m_pending && objectProducedSinceHandOver()) {
        writePendingDependencies();
        m_pending = false;
    }
}

void CLDiagnosticParser::closePendingCompile()
{
    finishCompile();
    m_pending = false;
}

bool CLDiagnosticParser::objectProducedSinceHandOver() const
{
    struct stat status;
    if (::stat(QFile::encodeName(m_object).constData(), &status) != 0)
        return false;
    const timespec &t = status.st_mtim;
    return t.tv_sec > m_handOver.tv_sec || (t.tv_sec == m_handOver.tv_sec && t.tv_nsec >= m_handOver.tv_nsec);
}

void CLDiagnosticParser::writePendingDependencies()
{
    // A file that cannot be written leaves the old one; the next build then judges the object
    // by what that one lists.
    writeCLDependencyFile(m_object, m_source, includes());
}

bool CLDiagnosticParser::filter(const QString &line)
{
    static const QLatin1String note("Note: including file:");
    bool first = skipFirstLine;
    skipFirstLine = false;
    // The line dropped is the compiler's echo of the source name. A compiler that echoes
    // nothing (the LLVM stand-in) starts with a message or an include report instead, and
    // dropping that would lose a diagnostic or a dependency.
    if (first && !m_echo.isEmpty() && line.trimmed() != m_echo)
        first = false;
    if (!line.startsWith(note))
        return first;
    QString path = line.mid(note.size() + 1).trimmed();
    if (!isAbsoluteClPath(path))
        path = directory + u'/' + path;
    // While the compile runs its dependency file grows with each new header: with a recording
    // builder nothing else sees the compile end.
    if (m_includes.insert(path).second && m_pending)
        writePendingDependencies();
    return true;
}

bool CLDiagnosticParser::parse(const QString &line, Bookmark &result, bool)
{
    const qsizetype open = line.indexOf(u'(');
    if (open < 0)
        return false;
    QString file = line.left(open);
    if (!isAbsoluteClPath(file))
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
