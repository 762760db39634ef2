// Wildcard texts ('*', '?', [set]) matched against whole texts, with '*' running across '/':
// settings keys, ignore lists of file paths and the file patterns of tools all mean it so.
#pragma once

#include <QRegularExpression>
#include <QString>

// The anchored, case-sensitive expression of the wildcard. '[' without a later ']' is a
// plain character; "[!...]" and "[^...]" are negated sets.
QRegularExpression wildcardExpression(const QString &pattern);
// True when the wildcard covers all of `text`.
bool matchesWildcard(const QString &text, const QString &pattern);
