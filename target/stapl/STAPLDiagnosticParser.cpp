#include "target/stapl/STAPLDiagnosticParser.h"

#include "project/build/Bookmark.h"

#include <QRegularExpression>

bool STAPLDiagnosticParser::parse(const QString &line, Bookmark &result, bool)
{
    static const QRegularExpression pattern(QStringLiteral("^(.*?)\\(([0-9]*)\\): error: (.*)$"));
    const QRegularExpressionMatch match = pattern.match(line);
    if (!match.hasMatch())
        return false;
    result = Bookmark(match.captured(1), match.captured(2).toInt(), -1, match.captured(3), Bookmark::Error);
    return true;
}
