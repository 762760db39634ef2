// The wildcard match of the breakpoint dialogs' filters: "*", "?" and "[...]" (with "[!...]" for
// the complement), case-sensitive, from the first character of a name; the name may go on
// after the match ends. So "main" finds "main.c" but not "src/main.c", and "*main" finds both.
#pragma once

#include <QRegularExpression>
#include <QString>

// The expression of the pattern, anchored at the start only; an unclosed "[" is a plain
// character.
QRegularExpression wildcardPrefixExpression(const QString &pattern);
bool matchesWildcardPrefix(const QRegularExpression &expression, const QString &name);
