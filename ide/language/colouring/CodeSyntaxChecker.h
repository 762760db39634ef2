// Whole-document syntax checks behind the editor's check command; the XML checker parses the
// text as a DOM document and reports the first error's message, line and column (1-based).
#pragma once

#include <QString>

class CodeSyntaxChecker {
public:
    virtual ~CodeSyntaxChecker();
    // True when the text is well formed. Each out-pointer may be null; options 0 keep the
    // current options.
    virtual bool check(const QString &text, QString *message, int *line, int *column,
                       int options) = 0;
    virtual void setOptions(int options) = 0;
};

class CodeSyntaxXMLChecker : public CodeSyntaxChecker {
public:
    bool check(const QString &text, QString *message, int *line, int *column, int options) override;
    // Namespace processing is on when the four low bits are all set.
    void setOptions(int options) override;

    bool namespaceProcessing() const { return namespaces_; }
    const QString &lastErrorMessage() const { return lastMessage_; }
    int lastErrorLine() const { return lastLine_; }
    int lastErrorColumn() const { return lastColumn_; }

private:
    int options_ = 0;
    bool namespaces_ = false;
    QString lastMessage_;
    int lastLine_ = 0;
    int lastColumn_ = 0;
};

// The editor's report of a check: "No syntax errors detected" or "Syntax error: %1".
QString syntaxCheckReport(bool valid, const QString &message);
