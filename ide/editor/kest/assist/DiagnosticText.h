// How the diagnostic popup shows a compiler message: a trailing " [-Wname]" becomes a button of
// its own beside the text.
#pragma once

#include <QString>

struct DiagnosticText {
    QString shown;
    // The option named between the brackets; empty when the text names none.
    QString option;
};

DiagnosticText splitDiagnosticText(const QString &text);

// The line-flag bits of diagnostics: an error or fatal error, a warning.
enum DiagnosticLineFlag : unsigned { DiagnosticErrorLine = 2, DiagnosticWarningLine = 4 };
// The flag a diagnostic of that kind sets on its line (Bookmark kinds); 0 for other kinds.
unsigned diagnosticLineFlag(int kind);
