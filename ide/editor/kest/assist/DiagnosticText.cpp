#include "ide/editor/kest/assist/DiagnosticText.h"

#include "project/build/Bookmark.h"

DiagnosticText splitDiagnosticText(const QString &text)
{
    DiagnosticText result;
    result.shown = text;
    if (!text.endsWith(QLatin1Char(']')))
        return result;
    const qsizetype open = text.lastIndexOf(QLatin1Char('['));
    if (open < 1)
        return result;
    result.option = text.mid(open + 1, text.size() - open - 2);
    // The character before "[" is the blank that separates the option from the message.
    result.shown = text.left(open - 1);
    return result;
}

unsigned diagnosticLineFlag(int kind)
{
    switch (kind) {
    case Bookmark::Warning:
        return DiagnosticWarningLine;
    case Bookmark::Error:
    case Bookmark::Fatal:
        return DiagnosticErrorLine;
    default:
        return 0;
    }
}
