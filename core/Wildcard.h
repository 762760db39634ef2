// The one wildcard translation of the suite: '*' any run of characters, '/' included, '?' one
// character, [set] and [!set] a character class. The toolkit's own translation stops '*' at '/'
// (Qt 6.4 has no option against it), which is wrong for archive entry names and settings keys.
#pragma once

#include <QRegularExpression>
#include <QString>

// An anchored expression matching whole texts against the wildcard pattern.
QRegularExpression wildcardRegularExpression(const QString &pattern,
                                             Qt::CaseSensitivity sensitivity = Qt::CaseSensitive);
bool isWildcardPattern(const QString &text);
