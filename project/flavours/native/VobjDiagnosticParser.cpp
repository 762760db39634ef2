// Recognises "file(line): severity ...: text", "tool: severity: text" and "Info:" lines of
// the native tools; the expressions are compiled once per severity.
#include "project/flavours/native/VobjDiagnosticParser.h"

#include "project/build/Bookmark.h"

#include <QRegularExpression>

namespace {

struct Severity {
    const char *marker;
    int kind;
    QRegularExpression located;
    QRegularExpression bare;
};

Severity makeSeverity(const char *marker, const char *word, int kind)
{
    const QString w = QString::fromLatin1(word);
    return Severity{marker, kind,
                    QRegularExpression(QStringLiteral("(.*)\\((\\d+)\\): ") + w + QStringLiteral(".*:\\s(.+$)")),
                    QRegularExpression(QStringLiteral(": ") + w + QStringLiteral(":\\s(.+$)"))};
}

// Tested in this order: the first marker found in the line decides the severity.
const Severity *severities()
{
    static const Severity table[] = {makeSeverity(": note", "note", 2), makeSeverity(": warning", "warning", 3),
                                     makeSeverity(": error", "error", 4), makeSeverity(": fatal", "fatal", 5)};
    return table;
}

}  // namespace

bool VobjDiagnosticParser::parse(const QString &line, Bookmark &record, bool)
{
    static const Severity *const table = severities();
    const Severity *severity = nullptr;
    for (int i = 0; i < 4 && !severity; ++i)
        if (line.contains(QLatin1String(table[i].marker)))
            severity = &table[i];
    if (!severity) {
        if (!line.startsWith(QLatin1String("Info:")))
            return false;
        record = Bookmark(QString(), -1, -1, line, 2);
        return true;
    }
    const QRegularExpressionMatch located = severity->located.match(line);
    if (located.hasMatch()) {
        bool ok = false;
        const int number = located.captured(2).toInt(&ok);
        record = Bookmark(located.captured(1).replace(u'\\', u'/'), ok ? number : 0, -1, located.captured(3),
                                  severity->kind);
        return true;
    }
    const QRegularExpressionMatch bare = severity->bare.match(line);
    if (!bare.hasMatch() || bare.capturedStart(0) == 0)
        return false;
    record = Bookmark(QString(), -1, -1, bare.captured(1), severity->kind);
    return true;
}
