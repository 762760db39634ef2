// How every debugger window turns a target value into text: the format codes, the default
// the user chose, and the rows of the extended data tip. Settings are read on every call.
#pragma once

#include <QString>

class ExpressionValue;

// Format codes stored in rows and settings; -1 in a row means the default.
enum DisplayFormatCode : int {
    FormatDefault = -1,
    FormatCharacter = 1,
    FormatBinary = 2,
    FormatOctal = 8,
    FormatDecimal = 10,
    FormatUnsignedDecimal = 11,
    FormatHexadecimal = 16,
};

// The code of "Default Variable Display Mode"; a text that names no format reads as octal.
int defaultDisplayRadix();
// The "Floating Point Format Display" text ("%g" without settings).
QString floatingPointFormat();
QString formatValue(const ExpressionValue &value, int code);
// False for a code outside the six.
bool extendedTipFormatEnabled(int code);
bool anyExtendedTipFormatEnabled();
// Table rows for each enabled format; a value that is not a number gives its plain text.
QString formatValueInAllRadixes(const ExpressionValue &value);
QString tooltipRow(const QString &label, const QString &value);
// The same row with the value in a colour ("#rrggbb"), the dark colour of the window asking.
QString tooltipRowColoured(const QString &label, const QString &value, const QString &colour);
