// Wildcard patterns turned into anchored regular expressions, translated by hand so that '*'
// crosses '/' and every other character stands for itself.
#include "core/Wildcard.h"

QRegularExpression wildcardRegularExpression(const QString &pattern, Qt::CaseSensitivity sensitivity)
{
    QString rx;
    for (int i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        if (c == QLatin1Char('*')) {
            rx += QLatin1String(".*");
        } else if (c == QLatin1Char('?')) {
            rx += QLatin1Char('.');
        } else if (c == QLatin1Char('[')) {
            // A ']' right after the opening bracket (or its negation) belongs to the set.
            int first = i + 1;
            if (first < pattern.size() && (pattern.at(first) == QLatin1Char('!') || pattern.at(first) == QLatin1Char('^')))
                ++first;
            const int close = pattern.indexOf(QLatin1Char(']'), first + 1);
            if (close < 0) {
                rx += QLatin1String("\\[");
                continue;
            }
            QString set = QStringLiteral("[");
            int j = i + 1;
            if (j < first) {
                set += QLatin1Char('^');
                j = first;
            }
            for (; j < close; ++j) {
                const QChar s = pattern.at(j);
                if (s == QLatin1Char('\\') || s == QLatin1Char('[') || s == QLatin1Char(']') || s == QLatin1Char('^'))
                    set += QLatin1Char('\\');
                set += s;
            }
            rx += set + QLatin1Char(']');
            i = close;
        } else {
            rx += QRegularExpression::escape(QString(c));
        }
    }
    QRegularExpression::PatternOptions options = QRegularExpression::DotMatchesEverythingOption;
    if (sensitivity == Qt::CaseInsensitive)
        options |= QRegularExpression::CaseInsensitiveOption;
    return QRegularExpression(QRegularExpression::anchoredPattern(rx), options);
}

bool isWildcardPattern(const QString &text)
{
    return text.contains(QLatin1Char('*')) || text.contains(QLatin1Char('?')) || text.contains(QLatin1Char('['));
}
