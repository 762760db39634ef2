#include "debugger/gui/WildcardPrefix.h"

QRegularExpression wildcardPrefixExpression(const QString &pattern)
{
    QString expression = QStringLiteral("\\A(?:");
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        if (c == u'*') {
            expression += QStringLiteral(".*");
        } else if (c == u'?') {
            expression += u'.';
        } else if (c == u'[') {
            // A set runs to the first "]" after its first character (so "[]]" holds "]").
            qsizetype j = i + 1;
            if (j < pattern.size() && (pattern.at(j) == u'!' || pattern.at(j) == u'^'))
                ++j;
            if (j < pattern.size() && pattern.at(j) == u']')
                ++j;
            while (j < pattern.size() && pattern.at(j) != u']')
                ++j;
            if (j >= pattern.size()) {
                expression += QRegularExpression::escape(c);
                continue;
            }
            QString set = pattern.mid(i + 1, j - i - 1);
            QString converted = QStringLiteral("[");
            qsizetype first = 0;
            if (set.startsWith(u'!') || set.startsWith(u'^')) {
                converted += u'^';
                first = 1;
            }
            for (qsizetype k = first; k < set.size(); ++k) {
                const QChar s = set.at(k);
                // Ranges keep their "-"; every other character stands for itself.
                if (s == u'-' && k > first && k + 1 < set.size())
                    converted += u'-';
                else if (s == u'\\' || s == u']' || s == u'[' || s == u'^' || s == u'-')
                    converted += u'\\' + QString(s);
                else
                    converted += s;
            }
            expression += converted + u']';
            i = j;
        } else {
            expression += QRegularExpression::escape(c);
        }
    }
    expression += u')';
    return QRegularExpression(expression);
}

bool matchesWildcardPrefix(const QRegularExpression &expression, const QString &name)
{
    return expression.match(name).hasMatch();
}
