#include "ide/language/colouring/CodeSyntaxChecker.h"

#include <QDomDocument>

CodeSyntaxChecker::~CodeSyntaxChecker() = default;

void CodeSyntaxXMLChecker::setOptions(int options)
{
    options_ = options;
    namespaces_ = options != 0 && (options & 0xF) == 0xF;
}

bool CodeSyntaxXMLChecker::check(const QString &text, QString *message, int *line, int *column,
                                 int options)
{
    if (options != 0)
        setOptions(options);
    QDomDocument document(QStringLiteral("XML"));
    if (document.setContent(text, namespaces_, &lastMessage_, &lastLine_, &lastColumn_)) {
        if (message)
            *message = QStringLiteral("Valid Syntax");
        return true;
    }
    if (message)
        *message = lastMessage_;
    if (line)
        *line = lastLine_;
    if (column)
        *column = lastColumn_;
    return false;
}

QString syntaxCheckReport(bool valid, const QString &message)
{
    return valid ? QStringLiteral("No syntax errors detected")
                 : QStringLiteral("Syntax error: %1").arg(message);
}
