// The GCC flavour's message reader. Lines keep no state between them; a location is linked only
// when the file it names exists and is not an object or ELF file.
#include "project/flavours/host/GCCDiagnosticParser.h"

#include "project/build/Bookmark.h"

#include <QFileInfo>
#include <sys/stat.h>

namespace {

bool isSlash(QChar c)
{
    return c == u'/' || c == u'\\';
}

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool isAsciiLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

// A drive letter, its colon and a slash: text work only, so such names count as absolute.
bool startsWithDrive(QStringView text, qsizetype at = 0)
{
    return text.size() > at + 2 && isAsciiLetter(text[at]) && text[at + 1] == u':' && isSlash(text[at + 2]);
}

bool isAbsoluteName(QStringView path)
{
    return (!path.isEmpty() && isSlash(path[0])) || startsWithDrive(path);
}

bool isPathStart(QStringView text, qsizetype p)
{
    if (p > 0 && !isBlank(text[p - 1]))
        return false;
    const QChar c = text[p];
    if (isSlash(c))
        return true;
    if (c == u'.')
        return p + 1 < text.size() && (isSlash(text[p + 1]) || text[p + 1] == u'.');
    return startsWithDrive(text, p);
}

int readNumber(QStringView text, qsizetype &at)
{
    int value = 0;
    while (at < text.size() && isDigit(text[at])) {
        value = value * 10 + (text[at].unicode() - u'0');
        ++at;
    }
    return value;
}

// The first colon of the text that is not the colon of a leading drive letter.
qsizetype firstNonDriveColon(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i)
        if (text[i] == u':' && !(i == 1 && i + 1 < text.size() && isSlash(text[i + 1])))
            return i;
    return -1;
}

QString fileNameOf(const QString &path)
{
    qsizetype i = path.size();
    while (i > 0 && !isSlash(path[i - 1]))
        --i;
    return path.mid(i);
}

bool parseIar(const QString &line, Bookmark &result)
{
    int kind = 4;
    qsizetype keyword = line.indexOf(QLatin1String("Error["));
    if (keyword < 0) {
        kind = 3;
        keyword = line.indexOf(QLatin1String("Warning["));
    }
    if (keyword < 0) {
        kind = 4;
        keyword = line.indexOf(QLatin1String("Fatal error["));
    }
    if (keyword < 0)
        return false;
    const qsizetype comma = line.indexOf(u',');
    if (comma < 0)
        return false;
    QString file = line.left(comma);
    file.remove(u'"');
    const qsizetype end = keyword - 2;
    const int number = end > comma + 1 ? line.mid(comma + 1, end - comma - 1).trimmed().toInt() : 0;
    result = Bookmark(file, number, 0, line.mid(keyword), kind);
    return true;
}

}  // namespace

qsizetype scanGccLocation(QStringView text, QString &path, int &line, int &column)
{
    line = -1;
    column = -1;
    path.clear();
    qsizetype start = -1;
    for (qsizetype p = 0; p < text.size(); ++p)
        if (isPathStart(text, p)) {
            start = p;
            break;
        }
    if (start < 0)
        return -1;
    qsizetype colon = -1;
    for (qsizetype i = start; i < text.size(); ++i)
        if (text[i] == u':' && !(i == start + 1 && i + 1 < text.size() && isSlash(text[i + 1]))) {
            colon = i;
            break;
        }
    if (colon < 0)
        return -1;
    path = text.mid(start, colon - start).toString();
    qsizetype at = colon + 1;
    if (at < text.size() && isDigit(text[at])) {
        line = readNumber(text, at);
        if (at + 1 < text.size() && text[at] == u':' && isDigit(text[at + 1])) {
            ++at;
            column = readNumber(text, at);
        }
    }
    return at;
}

bool GCCDiagnosticParser::fileExists(const QString &path) const
{
    struct stat status;
    return ::stat(QFile::encodeName(path).constData(), &status) == 0;
}

bool GCCDiagnosticParser::filter(const QString &line)
{
    if (program == QLatin1String("iccarm") || program == QLatin1String("iasmarm")
        || program == QLatin1String("ilinkarm"))
        return line.contains(QLatin1String("IAR Assembler")) || line.contains(QLatin1String("IAR ANSI C/C++"))
               || line.contains(QLatin1String("IAR ELF Linker")) || line.contains(QLatin1String("IAR Systems"));
    return line.contains(QLatin1String(": In function '")) || line.contains(QLatin1String(": In member function '"))
           || line.contains(QLatin1String(": At top level:"));
}

bool GCCDiagnosticParser::parse(const QString &line, Bookmark &result, bool fromStderr)
{
    if (program == QLatin1String("iccarm") || program == QLatin1String("iasmarm"))
        return parseIar(line, result);
    if (program == QLatin1String("ilinkarm")) {
        if (!line.contains(QLatin1String("Error[")))
            return false;
        result = Bookmark(QString(), 0, 0, line, 4);
        return true;
    }

    QString file;
    QString message;
    int lineNumber = -1;
    int column = -1;
    int kind = 0;
    bool found = false;
    const bool isLd = program == QLatin1String("ld");

    // 1, 2: a location at the line's start, else a relative name read against the directory.
    QString scanned;
    QString joined;
    QStringView text = line;
    qsizetype end = scanGccLocation(text, scanned, lineNumber, column);
    if (end < 0) {
        joined = directory + u'/' + line;
        text = joined;
        end = scanGccLocation(text, scanned, lineNumber, column);
    }
    // The compiler driver runs the linker for a link, so the program named is gcc or g++, yet
    // the linker prefixes its messages with its own path: those lines follow the linker's rules
    // and never link to the linker program itself.
    const bool linkerPath = end >= 0 && joined.isEmpty() && lineNumber < 0
                            && (fileNameOf(scanned) == QLatin1String("ld") || fileNameOf(scanned) == QLatin1String("ld.exe"));
    const bool linker = isLd || linkerPath;
    if (end >= 0) {
        found = true;
        file = isAbsoluteName(scanned) ? scanned : directory + u'/' + scanned;
        if (linkerPath)
            file.clear();
        const QString suffix = file.mid(file.lastIndexOf(u'.') + 1);
        if ((file.lastIndexOf(u'.') >= 0 && (suffix == QLatin1String("o") || suffix == QLatin1String("elf")))
            || (isLd && fileNameOf(scanned) == QLatin1String("ld.exe")) || !fileExists(file))
            file.clear();
        qsizetype at = end;
        while (at < text.size()
               && (isBlank(text[at]) || text[at] == u',' || text[at] == u':' || isDigit(text[at])))
            ++at;
        message = text.mid(at).toString();
        if (lineNumber >= 1 && !message.isEmpty())
            kind = 4;
    } else {
        lineNumber = -1;
        column = -1;
    }

    // 3: the severity word decides over the location's guess.
    struct Word {
        const char *first;
        const char *second;
        int kind;
    };
    static const Word words[] = {{"error: ", "Error: ", 4}, {"warning: ", "Warning: ", 3}, {"note: ", "Info: ", 2}};
    bool worded = false;
    for (const Word &word : words) {
        const QLatin1String first(word.first);
        const QLatin1String second(word.second);
        qsizetype at = line.indexOf(first);
        qsizetype length = first.size();
        if (at < 0) {
            at = line.indexOf(second);
            length = second.size();
        }
        if (at >= 0) {
            kind = word.kind;
            message = line.mid(at + length);
            found = true;
            worded = true;
            break;
        }
    }

    // 4: the linker's own forms.
    if (!worded && kind == 0) {
        bool handled = false;
        const bool firstDefined = line.endsWith(QLatin1String("first defined here"));
        if (linker && firstDefined) {
            const qsizetype colon = firstNonDriveColon(line);
            QString path;
            int definedLine = -1;
            int definedColumn = -1;
            if (colon >= 0 && scanGccLocation(QStringView(line).mid(colon + 1), path, definedLine, definedColumn) >= 0
                && fileExists(path)) {
                file = path;
                lineNumber = definedLine;
                kind = 1;
                found = true;
                handled = true;
            }
        } else if (linker && !firstDefined && fromStderr) {
            const qsizetype at = line.indexOf(QLatin1String("ld: "));
            message = at >= 0 ? line.mid(at + 4) : line;
            kind = 4;
            found = true;
            handled = true;
        }
        if (!handled && line.contains(QLatin1String("undefined reference to"))) {
            message = line;
            kind = 4;
            found = true;
        }
    }

    // 5: these always stop the build's use of the file.
    if (line.contains(QLatin1String("cannot open")) || line.contains(QLatin1String("is full"))) {
        message = line;
        kind = 4;
        found = true;
    }

    // 6: include chains link to the including file.
    if (kind == 0
        && (line.startsWith(QLatin1String("in file included from "), Qt::CaseInsensitive)
            || line.startsWith(QLatin1String("                 from "), Qt::CaseInsensitive))) {
        QString path;
        int includeLine = -1;
        int includeColumn = -1;
        if (scanGccLocation(QStringView(line).mid(22), path, includeLine, includeColumn) >= 0 && fileExists(path)) {
            file = path;
            lineNumber = includeLine;
            kind = 1;
            found = true;
        }
    }

    result = Bookmark(file, lineNumber, column, message, kind);
    return found;
}
