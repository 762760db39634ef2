// The generic diagnostic parser and the location split that every parser of tool output
// shares, plus the small location record they fill.
#include "project/build/DiagnosticParser.h"

#include "project/build/Bookmark.h"

#include <QFileInfo>

#include <atomic>

namespace {
std::atomic<qint64> nextSerial{1};


bool isAbsoluteText(const QString &path)
{
    if (path.isEmpty())
        return false;
    if (path[0] == QLatin1Char('/') || path[0] == QLatin1Char('\\'))
        return true;
    return path.size() > 1 && path[0].isLetter() && path[1] == QLatin1Char(':');
}
} // namespace

Bookmark::Bookmark() : serial(nextSerial++) {}

Bookmark::Bookmark(const QString &location_, int line_, int column_, const QString &text_, int kind_)
    : text(text_), location(location_), line(line_), column(column_), kind(kind_), serial(nextSerial++)
{
}

QString Bookmark::title() const
{
    return text.isEmpty() ? QFileInfo(location).fileName() : text;
}

namespace {
char16_t unitAt(const QByteArray &text, int i) { return i < text.size() ? char16_t(uchar(text[i])) : 0; }
char16_t unitAt(const QString &text, int i) { return i < text.size() ? text[i].unicode() : 0; }
bool isSlash(char16_t c) { return c == '/' || c == '\\'; }
bool isDigit(char16_t c) { return c >= '0' && c <= '9'; }
bool isLetter(char16_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// One reading for 8-bit and for Unicode text: only ASCII characters steer it, so any other
// character of a path is carried over as it stands.
template <typename Text>
int splitLocation(const Text &text, Text &file, int &line, int &column)
{
    line = -1;
    column = -1;
    file.clear();
    const int n = int(text.size());
    auto at = [&](int i) { return unitAt(text, i); };
    int start = -1;
    for (int i = 0; i < n && start < 0; ++i) {
        if (i > 0 && at(i - 1) != ' ')
            continue;
        const char16_t c = at(i);
        if (isSlash(c) || (c == '.' && isSlash(at(i + 1))) || (isLetter(c) && at(i + 1) == ':' && isSlash(at(i + 2))))
            start = i;
    }
    if (start < 0)
        start = 0;
    int colon = -1;
    for (int i = start; i < n; ++i) {
        if (at(i) != ':')
            continue;
        if (i == start + 1 && isLetter(at(start)) && isSlash(at(i + 1)))
            continue;
        colon = i;
        break;
    }
    if (colon < 0)
        return -1;
    file = text.mid(start, colon - start);
    int pos = colon + 1;
    if (!isDigit(at(pos)))
        return pos;
    line = 0;
    while (isDigit(at(pos)))
        line = line * 10 + (at(pos++) - '0');
    if (at(pos) == ':' && isDigit(at(pos + 1))) {
        ++pos;
        column = 0;
        while (isDigit(at(pos)))
            column = column * 10 + (at(pos++) - '0');
    }
    return pos;
}
} // namespace

int parseFileLocation(const QByteArray &text, QByteArray &file, int &line, int &column)
{
    return splitLocation(text, file, line, column);
}

int parseFileLocation(const QString &text, QString &file, int &line, int &column)
{
    return splitLocation(text, file, line, column);
}

bool DiagnosticParser::filter(const QString &)
{
    return false;
}

bool StandardDiagnosticParser::pathExists(const QString &path)
{
    auto found = m_exists.constFind(path);
    if (found != m_exists.constEnd())
        return *found;
    const bool exists = QFileInfo::exists(path);
    if (m_exists.size() > 4096)
        m_exists.clear();
    m_exists.insert(path, exists);
    return exists;
}

bool StandardDiagnosticParser::parse(const QString &lineText, Bookmark &result, bool)
{
    bool recognised = false;
    QString path;
    int line = -1;
    int column = -1;
    QString message;
    int kind = Bookmark::None;

    QString fileText;
    const int after = parseFileLocation(lineText, fileText, line, column);
    if (after >= 0) {
        recognised = true;
        path = isAbsoluteText(fileText) ? fileText : directory + QLatin1Char('/') + fileText;
        if (fileText.isEmpty() || !pathExists(path))
            path.clear();
        int pos = after;
        while (pos < lineText.size() && (lineText[pos] == QLatin1Char(':') || lineText[pos] == QLatin1Char(',') || isDigit(lineText[pos].unicode())))
            ++pos;
        if (line > 0) {
            message = lineText.mid(pos);
            kind = message.isEmpty() ? Bookmark::None : Bookmark::Error;
        }
    }

    static const struct {
        const char *word;
        int kind;
    } keywords[] = {{"error: ", Bookmark::Error},   {"Error: ", Bookmark::Error}, {"warning: ", Bookmark::Warning},
                    {"Warning: ", Bookmark::Warning}, {"note: ", Bookmark::Note},  {"Info: ", Bookmark::Note}};
    for (const auto &keyword : keywords) {
        const QLatin1String word(keyword.word);
        const qsizetype found = lineText.indexOf(word);
        if (found >= 0) {
            recognised = true;
            kind = keyword.kind;
            message = lineText.mid(found + word.size());
            break;
        }
    }

    result = Bookmark(path, line, column, message, kind);
    return recognised;
}
