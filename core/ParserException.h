// The one exception of the expression language: lexers, trees, parsers and value operations
// all report their failures with it, and the caller decides how to show the message.
#pragma once

#include <QString>

// Deliberately no base class: callers catch it by its own type, apart from HException.
class ParserException {
public:
    explicit ParserException(QString message) : m_message(std::move(message)) {}
    explicit ParserException(const char *message) : m_message(QString::fromUtf8(message)) {}

    const QString &message() const { return m_message; }

private:
    QString m_message;
};
