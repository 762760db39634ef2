// The one way a command text written by a user (load commands, build steps, tools) becomes an
// argument vector, so every place that runs such a command splits it alike.
#pragma once

#include <QString>
#include <QStringList>

// Blanks outside double quotes separate words (runs of blanks give no empty word), a double
// quote switches quoting and is dropped, a backslash before a double quote gives a literal one.
QStringList splitCommandLine(const QString &text);
// The text in double quotes when it holds a blank, else unchanged.
QString quoteIfSpaces(const QString &text);
