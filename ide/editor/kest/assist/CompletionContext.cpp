#include "ide/editor/kest/assist/CompletionContext.h"

bool isSuggestionWordCharacter(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

CompletionContext completionContextAt(const QString &line, int column)
{
    CompletionContext context;
    const int caret = qBound(0, column, int(line.size()));
    int start = caret;
    while (start > 0 && isSuggestionWordCharacter(line[start - 1]))
        --start;
    context.prefix = line.mid(start, caret - start);
    int s = start;
    while (s > 0 && (line[s - 1] == QLatin1Char(' ') || line[s - 1] == QLatin1Char('\t')))
        --s;
    context.requestColumn = s;
    const QChar before = s > 0 ? line[s - 1] : QChar();
    const QStringView two = s >= 2 ? QStringView(line).mid(s - 2, 2) : QStringView();
    if (before == QLatin1Char('.') || before == QLatin1Char('#')) {
        context.memberContext = true;
        context.trigger = true;
    } else if (two == QLatin1String("->") || two == QLatin1String("::")) {
        context.memberContext = true;
        context.trigger = true;
    } else {
        context.trigger = (s > 0 && (before == QLatin1Char('.') || before == QLatin1Char(':') ||
                                     before == QLatin1Char(',') || before == QLatin1Char('(')))
                          || !context.prefix.isEmpty();
    }
    return context;
}
