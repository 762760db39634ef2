// The one translation of wildcards into regular expressions. It is done by hand because the
// toolkit's own translation treats '/' as a path separator, and "Environment/*" must reach
// every key below "Environment/", as "*.pdb" must reach "sub/x.pdb".
#include "core/WildcardPattern.h"

QRegularExpression wildcardExpression(const QString &pattern)
{
    QString rx;
    for (int i = 0; i < pattern.size(); ++i) {
        QChar c = pattern.at(i);
        if (c == '*') {
            rx += QLatin1String(".*");
        } else if (c == '?') {
            rx += '.';
        } else if (c == '[') {
            int close = pattern.indexOf(']', i + 2);
            if (close < 0) {
                rx += QLatin1String("\\[");
                continue;
            }
            QString set = pattern.mid(i + 1, close - i - 1);
            QString out = QLatin1String("[");
            int j = 0;
            if (set.startsWith('!') || set.startsWith('^')) {
                out += '^';
                j = 1;
            }
            for (; j < set.size(); ++j) {
                QChar s = set.at(j);
                if (s == '\\' || s == '[' || s == ']' || s == '^')
                    out += '\\';
                out += s;
            }
            rx += out + ']';
            i = close;
        } else {
            rx += QRegularExpression::escape(QString(c));
        }
    }
    // '.' must reach line feeds too: file names may hold them.
    return QRegularExpression(QRegularExpression::anchoredPattern(rx), QRegularExpression::DotMatchesEverythingOption);
}

bool matchesWildcard(const QString &text, const QString &pattern)
{
    return wildcardExpression(pattern).match(text).hasMatch();
}
